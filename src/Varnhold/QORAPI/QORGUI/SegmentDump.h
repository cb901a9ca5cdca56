// A text dump of a laid-out flow for tests and the page tool: the flow's size, each line's top,
// height, x offset and width, each float, and under them every segment's kind, position (as the
// last SetViewport gave it), width and selection index. Glued groups and nested flows are dumped
// inside the line that holds them, indented.
#pragma once

#include <string>

namespace QORAPI {

class LineSegment;
class MultiLineElement;

// The kind word of a segment ("text", "piece", "link", "image", ...).
const char* SegmentKindName(LineSegment* segment);
std::string DumpFlow(MultiLineElement& flow);

} // namespace QORAPI
