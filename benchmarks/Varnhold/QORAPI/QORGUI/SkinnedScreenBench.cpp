// Repainting a 640 x 480 skinned screen per frame (a nine-part background frame, 20 skinned push
// buttons, a scroll container and a list control with two skinned bars each and a tab control,
// made by a skin from nine-part prototypes) against drawing the same finished pictures of those
// controls with PlatNativeImage::Draw; and the same screen in the plain look (the built-in skin's
// program images). Items are frames.
#include <benchmark/benchmark.h>

#include "Container.h"
#include "DisplayContext.h"
#include "Graphics.h"
#include "PlatNativeImage.h"
#include "QORSkin.h"
#include "StretchImage.h"

#include <functional>
#include <vector>

namespace QORAPI {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kButtons = 20;

// The channels carry into one another, but the sum never reaches the alpha byte. The largest step
// is 11 * 0x0A0B + 11 = 0x6E84, which on the brightest tint used here, 0x708090, gives 0x70EF14. A
// tint close to 0xFFFFFF would spill over into alpha.
SmartPtr<RawImage32> NinePart(const uint32_t tint)
{
    SmartPtr<RawImage32> source(new RawImage32(12, 12));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            source->SetPixel(x, y, 0xFF000000u | (tint + static_cast<uint32_t>(x * 0x0A0B + y)));
    return source;
}

// Borders of 4 on each side of the 12 x 12 source leave a 4 x 4 middle to be stretched.
SmartPtr<Image> Stretch(const uint32_t tint)
{
    const SmartPtr<RawImage32> source = NinePart(tint);
    return SmartPtr<Image>(new StretchImage(source.get(), 4, 4, 4, 4));
}

// Returns a bare new object, so the caller has to put it in a SmartPtr at once, as the calls in
// this file do. The pressed look differs from the normal one only by 0x10 added to the tint.
QORSimpleButton* ImageButton(const uint32_t tint)
{
    QORSimpleButton* const b = new QORSimpleButton();
    b->SetScaleImage(true);
    b->SetImage(QORSimpleButton::kNormal, Stretch(tint).get());
    b->SetImage(QORSimpleButton::kPressed, Stretch(tint + 0x10).get());
    return b;
}

// A skin whose prototypes are drawn from nine-part pictures.
SmartPtr<QORSkin> PictureSkin()
{
    SmartPtr<QORSkin> skin(new QORSkin());
    // Walks the directions as integers, so it relies on the enumerators from kDirectionLeft to
    // kDirectionDown being consecutive. Adding d to the tint gives each arrow a picture of its
    // own.
    for (int d = kDirectionLeft; d <= kDirectionDown; ++d) {
        SmartPtr<QORSimpleButton> arrow(ImageButton(0x102030 + static_cast<uint32_t>(d)));
        arrow->SetSize(15, 15);
        skin->SetArrowButton(static_cast<Direction>(d), arrow.get());
    }
    // The SmartPtr temporaries keep each new prototype alive until its setter has returned.
    for (const bool vertical : {false, true}) {
        skin->SetScrollbar(vertical, SmartPtr<QORScrollbar>(new QORScrollbar(vertical)).get());
        skin->SetScrollThumb(vertical, SmartPtr<QORSimpleButton>(ImageButton(0x405060)).get());
        skin->SetScrollGutter(vertical, SmartPtr<QORSimpleButton>(ImageButton(0x506070)).get());
    }
    SmartPtr<QORScrollContainer> box(new QORScrollContainer());
    box->SetFrame(QORFrame(Stretch(0x607080).get(), 4));
    skin->SetScrollContainer(box.get());
    SmartPtr<QORTabCtrl> tabs(new QORTabCtrl());
    tabs->SetFrame(QORFrame(Stretch(0x708090).get(), 4));
    skin->SetTabCtrl(tabs.get());
    SmartPtr<QORButton> push(new QORButton());
    push->SetButtonState(QORButton::kNormal, Stretch(0x304050).get(), -1, nullptr, false);
    push->SetButtonState(QORButton::kPressed, Stretch(0x314151).get(), -1, nullptr, false);
    push->SetButtonState(QORButton::kDefault, Stretch(0x324252).get(), -1, nullptr, false);
    skin->SetPushButton(push.get());
    SmartPtr<QORHeaderButton> header(new QORHeaderButton());
    header->SetButtonState(QORButton::kNormal, Stretch(0x334353).get(), -1, nullptr, false);
    skin->SetHeaderButton(header.get());
    skin->SetListCtrl(SmartPtr<QORListCtrl>(new QORListCtrl()).get());
    return skin;
}

// The screen's controls as children of one root.
struct Screen
{
    // Calls button once for each index and takes over the pointer it returns, so the callback must
    // supply a separate component each time. The controls with bars come from the skin's
    // prototypes, while the tab buttons are made here.
    Screen(QORSkin& skin, Image* backImage, const std::function<Button*(int)>& button)
        : mRoot(new Container())
    {
        mRoot->SetSize(kWidth, kHeight);
        // Added before the controls because it covers the whole screen. BM_FinishedPicturesDraw
        // draws in the order of the child list, where a background further back would paint over
        // what came before it.
        SmartPtr<QORFrameComponent> back(new QORFrameComponent(backImage, 4, 4, 4, 4));
        back->SetPosSize(0, 0, kWidth, kHeight);
        mRoot->AddChild(back.get());
        for (int i = 0; i < kButtons; ++i) {
            SmartPtr<Button> b(button(i));
            // Four columns and five rows. Button 19 is in column 3 and row 4, so it starts at 460,
            // 436 and ends at 600, 466, just inside the 640 x 480 screen.
            b->SetPosSize(10 + (i % 4) * 150, 300 + (i / 4) * 34, 140, 30);
            mRoot->AddChild(b.get());
        }
        SmartPtr<QORScrollContainer> box(skin.GetScrollContainer());
        SmartPtr<ScrollArea> area(new ScrollArea());
        // Larger than the 150 x 280 box in both directions, so there is something to scroll both
        // ways.
        area->SetScrollDimension(600, 900);
        box->SetScrollArea(area.get());
        box->SetPosSize(10, 10, 150, 280);
        mRoot->AddChild(box.get());
        SmartPtr<QORListCtrl> list(skin.GetListCtrl());
        for (int col = 0; col < 3; ++col)
            list->SetStandarColumnHeader(col, "Column", 45);
        for (int row = 0; row < 30; ++row)
            list->GetListArea()->InsertString("Row", -1);
        list->SetPosSize(165, 10, 145, 280);
        mRoot->AddChild(list.get());
        SmartPtr<QORTabCtrl> tabs(skin.GetTabCtrl());
        // Three tabs of 70 take 210 of the control's 310 width. The pages stay empty, so the tab
        // control adds its frame and buttons but no page content.
        for (int i = 0; i < 3; ++i) {
            SmartPtr<QORSimpleButton> tab(ImageButton(0x203040 + static_cast<uint32_t>(i)));
            tab->SetSize(70, 22);
            SmartPtr<Container> page(new Container());
            tabs->AddTab(tab.get(), page.get());
        }
        tabs->SetPosSize(320, 10, 310, 280);
        mRoot->AddChild(tabs.get());
    }

    SmartPtr<Container> mRoot;
};

struct Target
{
    Target() : mImage(new PlatNativeImage(nullptr, kWidth, kHeight, 1.0f)) {}
    Graphics& G() const { return *mImage->GetGraphics(); }
    SmartPtr<PlatNativeImage> mImage;
};

// Every fifth button pressed, so two of the prototype's looks are painted.
struct PictureButtons
{
    // Keeps only a reference, and so does the copy made for std::function. The skin has to outlive
    // the construction of the Screen, which is where the buttons are requested.
    explicit PictureButtons(QORSkin& skin) : mSkin(skin) {}
    Button* operator()(const int i) const
    {
        QORButton* const b = mSkin.GetPushButton();
        b->SetText("Button", false);
        // Buttons 0, 5, 10 and 15 are pressed, which puts one in each of the first four rows, on a
        // diagonal of the grid.
        if (i % 5 == 0)
            b->SetButtonFlags(kButtonPressed, true);
        return b;
    }
    QORSkin& mSkin;
};

void Repaint(benchmark::State& state, QORSkin& skin, Image* back,
             const std::function<Button*(int)>& button)
{
    // The screen and its target are built before the loop, so the time covers painting and not the
    // creation of controls.
    const Screen screen(skin, back, button);
    const Target target;
    for (auto _ : state) {
        // Marked again for every frame, so that each pass asks for a whole repaint and not just
        // the first one.
        screen.mRoot->MarkInvalid();
        screen.mRoot->Paint(target.G());
        benchmark::DoNotOptimize(target.mImage->GetPixels());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SkinnedScreenRepaint(benchmark::State& state)
{
    const SmartPtr<QORSkin> skin = PictureSkin();
    // The temporary background image lives until Repaint returns, so it outlasts the whole timed
    // loop.
    Repaint(state, *skin, Stretch(0x112233).get(), PictureButtons(*skin));
}
BENCHMARK(BM_SkinnedScreenRepaint)->Unit(benchmark::kMicrosecond);

void BM_PlainLookScreenRepaint(benchmark::State& state)
{
    // The skin is shared by the whole program, so it is set back to the built-in one before
    // GetSkin is called.
    SetSkin(nullptr);
    QORSkin& skin = *GetSkin();
    // Held here because Repaint gets only a bare pointer to the image inside this component's
    // frame.
    const SmartPtr<QORFrameComponent> back(skin.GetDialogBack());
    Repaint(state, skin, back->GetFrame().GetImage(), PictureButtons(skin));
    // Has to come after Repaint, which works through a reference to the current skin.
    SetSkin(nullptr);
}
BENCHMARK(BM_PlainLookScreenRepaint)->Unit(benchmark::kMicrosecond);

// The baseline: each top-level control painted once into a picture of its size, then the
// pictures drawn in the same order per frame.
void BM_FinishedPicturesDraw(benchmark::State& state)
{
    const SmartPtr<QORSkin> skin = PictureSkin();
    const Screen screen(*skin, Stretch(0x112233).get(), PictureButtons(*skin));
    struct Picture
    {
        SmartPtr<PlatNativeImage> mImage;
        int mX;
        int mY;
    };
    std::vector<Picture> pictures;
    // Only the direct children get a picture: the background, 20 buttons, the scroll container,
    // the list and the tab control, 24 in all. Bars and tabs are painted as part of their parent.
    for (const SmartPtr<Component>& c : screen.mRoot->GetChildren()) {
        SmartPtr<PlatNativeImage> image(
            new PlatNativeImage(nullptr, c->GetWidth(), c->GetHeight(), 1.0f));
        c->MarkInvalid();
        // Painted without a translation, so the control's own origin falls on the picture's
        // corner. Its place on the screen is kept in mX and mY for the draw below.
        c->Paint(*image->GetGraphics());
        pictures.push_back({image, c->GetX(), c->GetY()});
    }
    const Target target;
    DisplayContext* const context = target.G().GetContext();
    for (auto _ : state) {
        // Each picture is drawn whole and at its own size, so the frame costs 24 plain image draws
        // with no layout or stretching.
        for (const Picture& p : pictures)
            p.mImage->Draw(context, p.mX, p.mY, 0, 0, p.mImage->GetWidth(), p.mImage->GetHeight());
        benchmark::DoNotOptimize(target.mImage->GetPixels());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FinishedPicturesDraw)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace QORAPI
