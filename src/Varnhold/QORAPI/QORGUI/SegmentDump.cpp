/*
 * Walks a flow recursively and writes one text line per item into a single stream. DumpFlowInto
 * prints a flow's lines and then its floats, handing each segment to DumpSegment, which calls back
 * into DumpFlowInto for nested flows and table cells. The depth passed along sets only the
 * indentation. Positions and sizes are printed as the objects hold or report them, so the flow has
 * to be laid out beforehand for the numbers to mean anything.
 */
#include "SegmentDump.h"

#include "ComponentLineSegment.h"
#include "ImageLineSegment.h"
#include "MultiLineElement.h"
#include "TableElement.h"
#include "TextLineSegment.h"

#include <sstream>

namespace QORAPI {

namespace {

void DumpFlowInto(std::ostringstream& out, MultiLineElement& flow, int depth);

// Two spaces per level; depth must not be negative, since the cast would turn it into a huge
// count.
void Indent(std::ostringstream& out, const int depth)
{
    out << std::string(static_cast<size_t>(depth) * 2, ' ');
}

void DumpSegment(std::ostringstream& out, LineSegment* const s, const int depth)
{
    Indent(out, depth);
    out << SegmentKindName(s) << " x=" << s->mX << " y=" << s->mY << " w=" << s->GetWidth()
        << " sel=" << s->mSelIndex;
    // Tested apart from the chain below, so a segment of a type derived from the piece type gets
    // its range as well, whatever its kind word.
    if (auto* const piece = dynamic_cast<TextPieceLineSegment*>(s))
        out << " [" << piece->mStart << "," << piece->mEnd << ")";
    out << "\n";
    if (auto* const line = dynamic_cast<LineElement*>(s)) {
        for (const SmartPtr<LineSegment>& child : line->mSegments)
            DumpSegment(out, child.get(), depth + 1);
    } else if (auto* const flow = dynamic_cast<MultiLineElement*>(s)) {
        DumpFlowInto(out, *flow, depth + 1);
    } else if (auto* const table = dynamic_cast<TableElement*>(s)) {
        const int rows = static_cast<int>(table->mRows.size());
        const int cols = static_cast<int>(table->mColumns.size());
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                TableElement::CellInfoEx ex;
                // A row and column for which the table yields no cell information is skipped
                // without a line of its own.
                if (!table->GetCellInfoEx(ex, r, c, false, false))
                    continue;
                Indent(out, depth + 1);
                out << "cell row=" << r << " col=" << c << " x=" << ex.mX << " y=" << ex.mY
                    << " w=" << ex.mWidth << " h=" << ex.mHeight << "\n";
                // Two levels down, because the cell line already took one: for a table in a
                // top-level line the cell is indented by four spaces and its flow by six.
                DumpFlowInto(out, *ex.mCell->mContents, depth + 2);
            }
        }
    }
}

void DumpFlowInto(std::ostringstream& out, MultiLineElement& flow, const int depth)
{
    Indent(out, depth);
    out << "flow w=" << flow.GetWidth() << " h=" << flow.GetHeight()
        << " min=" << flow.GetMinWidth() << " max=" << flow.GetMaxWidth() << "\n";
    for (const SmartPtr<LineElement>& line : flow.mLines) {
        Indent(out, depth);
        out << "line top=" << line->mTop << " h=" << line->mHeight << " x=" << line->mXOffset
            << " w=" << line->mWidth << "\n";
        for (const SmartPtr<LineSegment>& s : line->mSegments)
            DumpSegment(out, s.get(), depth + 1);
    }
    // Floats follow all the lines, left ones before right ones, so their place in the dump says
    // nothing about their height on the page; the printed y does.
    for (const bool left : {true, false}) {
        for (const FloatingSegment& f : left ? flow.mLeftFloats : flow.mRightFloats) {
            Indent(out, depth);
            out << "float " << (left ? "left" : "right") << " x=" << f.mX << " y=" << f.mY
                << " w=" << f.GetWidth() << " h=" << f.GetHeight() << "\n";
            DumpSegment(out, f.mSegment.get(), depth + 1);
        }
    }
}

} // namespace

// The first match wins, and dynamic_cast also accepts derived types. A type that derives from
// another one in this list must therefore be tested before it, or it would be given the base
// type's word. Null fails each test and ends as "segment".
const char* SegmentKindName(LineSegment* const s)
{
    if (dynamic_cast<TextLinkLineSegment*>(s) != nullptr)
        return "link";
    if (dynamic_cast<TextLineSegment*>(s) != nullptr)
        return "text";
    if (dynamic_cast<TextPieceLineSegment*>(s) != nullptr)
        return "piece";
    if (dynamic_cast<ImageLinkLineSegment*>(s) != nullptr)
        return "imagelink";
    if (dynamic_cast<ScaledImageLineSegment*>(s) != nullptr)
        return "scaledimage";
    if (dynamic_cast<ImageLineSegment*>(s) != nullptr)
        return "image";
    if (dynamic_cast<ComponentLineSegment*>(s) != nullptr)
        return "component";
    if (dynamic_cast<HorizontalRuleSegment*>(s) != nullptr)
        return "rule";
    if (dynamic_cast<BulletElement*>(s) != nullptr)
        return "bullet";
    if (dynamic_cast<OrderedListElement*>(s) != nullptr)
        return "number";
    if (dynamic_cast<LineBreakSegment*>(s) != nullptr)
        return "break";
    if (dynamic_cast<AnchorLineSegment*>(s) != nullptr)
        return "anchor";
    if (dynamic_cast<AlignLineSegment*>(s) != nullptr)
        return "align";
    if (dynamic_cast<MarginLineSegment*>(s) != nullptr)
        return "margin";
    if (dynamic_cast<MultiLineElement*>(s) != nullptr)
        return "flow";
    if (dynamic_cast<TableElement*>(s) != nullptr)
        return "table";
    if (dynamic_cast<LineElement*>(s) != nullptr)
        return "glued";
    return "segment";
}

std::string DumpFlow(MultiLineElement& flow)
{
    std::ostringstream out;
    DumpFlowInto(out, flow, 0);
    return out.str();
}

} // namespace QORAPI
