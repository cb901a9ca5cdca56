// The standard controls drawn on the display back end (the WebGPU library on Mesa's software
// Vulkan driver) at 640 x 480: a form with one control of each kind, its polygons in the scene and
// its texts into the frame, read back and compared with the golden picture within a tolerance for
// drawn text, and exact colours at named points of a raised and a pressed button.
//
// VH_WRITE_GOLDEN=1 writes the golden picture (with the data root's PNG writer) instead of
// comparing with it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <unistd.h>

#include "DX7TestMovie.h"
#include "GEBitmap.h"
#include "GEFont.h"
#include "GEMovie.h"
#include "UIBitmap.h"
#include "UIComboBox.h"
#include "UIEditBox.h"
#include "UILBString.h"
#include "UIButton.h"
#include "UICheckBox.h"
#include "UIEntityGroup.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "UIGPUTest.h"
#include "UIGoldenPicture.h"
#include "UIManager.h"
#include "UIMovie.h"
#include "UIRadioButton.h"
#include "UIScalableButton.h"
#include "UIScrollBar.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "UITriStateCheckBox.h"

namespace {

constexpr uint32_t kRaisedFace = 0x3366CC;
constexpr uint32_t kPressedFace = 0xCC6633;
const GEColor kBackground{0x20 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f};

class UIControlsGPUTest : public UIGPUTest
{
protected:
    void SetUp() override
    {
        UIGPUTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(mManager->LoadControlImages());
        mForm = new UIForm(1);
        // The controls take the shared images through the form's manager as they are made.
        mForm->SetManager(mManager);
        mForm->SetRectangle(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
        mForm->SetControlCount(16);
        mForm->SetEntityGroupCount(1);
        mForm->GetEntityGroup(0)->Enable();
        mFont = new GEFont(UString("Arial"), 16, 0, 0);
    }
    void TearDown() override
    {
        if (mManager != nullptr) {
            mManager->Pop();
            for (UIControl* const control : mControls)
                delete control;
            delete mForm;
        }
        for (GEBitmap* const bitmap : mBitmaps)
            bitmap->Dereference();
        if (mFont != nullptr)
            mFont->Dereference();
        UIGPUTest::TearDown();
    }

    // A picture of a texture of the test, w x h texels of pixel(x, y).
    template <typename Pixel>
    GEBitmap* Picture(unsigned long w, unsigned long h, Pixel pixel)
    {
        GEBitmap* const bitmap = new GEBitmap();
        bitmap->SetTexture(MakeTexture(w, h, pixel), 0);
        mBitmaps.push_back(bitmap);
        return bitmap;
    }
    template <typename Control>
    Control* Add(Control* control)
    {
        mControls.push_back(control);
        mForm->AddControl(control, 0);
        return control;
    }

    void BuildForm()
    {
        GEBitmap* const raised =
            Picture(20, 20, [](auto, auto) { return 0xFF000000u | kRaisedFace; });
        GEBitmap* const pressed =
            Picture(20, 20, [](auto, auto) { return 0xFF000000u | kPressedFace; });
        const auto edges = [](float l, float t, float r, float b) {
            return GERectangle::FromEdges(l, t, r, b);
        };
        UIButton* const up =
            Add(new UIButton(1, raised, nullptr, pressed, edges(20, 20, 119, 49), mForm, 13, 2));
        up->SetText(UWideString("Raised"), mFont);
        UIButton* const down =
            Add(new UIButton(2, raised, nullptr, pressed, edges(140, 20, 239, 49), mForm, 1, 2));
        down->SetText(UWideString("Pressed"), mFont);
        down->MouseOver();
        UICheckBox* const check = Add(new UICheckBox(3, UWideString("Check box"), mFont,
                                                     edges(20, 70, 239, 94), mForm, 2, 0, false));
        check->SetChecked(true);
        UITriStateCheckBox* const tri = Add(new UITriStateCheckBox(
            4, UWideString("Third state"), mFont, edges(20, 100, 239, 124), mForm, 3, 0));
        tri->SetCheckState(2);
        Add(new UIRadioButton(5, UWideString("Radio one"), mFont, edges(20, 130, 239, 154), mForm,
                              4, 0, false, true, false));
        Add(new UIRadioButton(6, UWideString("Radio two"), mFont, edges(20, 160, 239, 184), mForm,
                              5, 0, false, false, false));
        UIScrollBar* const bar =
            Add(new UIScrollBar(7, GE2DPoint(600.0f, 20.0f), 200.0f, 1, mForm, 7, 1));
        bar->SetBgColor(GEColor{0.5f, 0.5f, 0.5f});
        bar->SetBgOpacity(1.0f);
        bar->GetSlider()->SetRange(0, 10);
        bar->GetSlider()->SetCurrentRangeValue(4);
        UISlider* const slider = Add(new UISlider(8, edges(300, 300, 549, 319), 0, mForm, 0, 1));
        slider->SetBgColor(GEColor{0.3f, 0.6f, 0.3f});
        slider->SetBgOpacity(1.0f);
        slider->SetRange(0, 100);
        slider->SetCurrentRangeValue(75);
        UITextLabel* const label =
            Add(new UITextLabel(UWideString("The controls of every screen: buttons, check boxes, "
                                            "radio buttons, scroll bars, sliders, labels that "
                                            "wrap their words, and pictures.\nA second paragraph "
                                            "makes the label scroll."),
                                mFont, 9, edges(300, 20, 559, 120), mForm, 1, 9, 1));
        label->SetBgColor(GEColor{0.1f, 0.1f, 0.2f});
        label->SetBgOpacity(1.0f);
        label->SetTextColor(GEColor{1.0f, 1.0f, 0.8f});
        UITextLabel* const single =
            Add(new UITextLabel(UWideString("A centred single line"), mFont, 10,
                                edges(300, 140, 559, 164), mForm, 0, 10, 1));
        single->SetTextAlignment(kUITextCentred);
        Add(new UIBitmap(11,
                         Picture(32, 32,
                                 [](unsigned long x, unsigned long y) {
                                     return 0xFF000000u | static_cast<uint32_t>(x * 8) << 16 |
                                            static_cast<uint32_t>(y * 8) << 8 | 0x80;
                                 }),
                         edges(20, 300, 51, 331), mForm, 11));
        GEBitmap* const slices = Picture(40, 20, [](unsigned long x, unsigned long) {
            return x < 10 ? 0xFFCC2222u : (x > 30 ? 0xFF22CC22u : 0xFF2222CCu);
        });
        const GERectangle source = edges(9, 0, 30, 19);
        Add(new UIScalableButton(12, slices, nullptr, nullptr, source, source, source,
                                 edges(70, 300, 269, 319), edges(70, 300, 269, 319), mForm, 12));
        // The focused slot 0 (announced again when the form comes up) holds the slider, which
        // takes no focus.
        mManager->Push(mForm);
        EXPECT_EQ(up->GetButtonState(), kUIButtonNormal);
        EXPECT_EQ(down->GetButtonState(), kUIButtonDown);
    }

    // One frame of the form, read back.
    std::vector<uint32_t> DrawFrame() { return UIGPUTest::DrawFrame(kBackground); }

    UIForm* mForm = nullptr;
    GEFont* mFont = nullptr;
    std::vector<UIControl*> mControls;
    std::vector<GEBitmap*> mBitmaps;
};

TEST_F(UIControlsGPUTest, TheTestFormMatchesItsGoldenPictureAndTheButtonFacesAreExact)
{
    BuildForm();
    const std::vector<uint32_t> pixels = DrawFrame();
    const auto at = [&](long x, long y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    struct Point
    {
        const char* name;
        long x, y;
        uint32_t colour;
    };
    const Point points[] = {
        {"raised face", 27, 27, kRaisedFace},
        {"raised face's last texel", 41, 41, kRaisedFace},
        {"raised top-left border", 20, 20, 0xFFFFFF},
        {"raised bottom-right border", 119, 49, 0x000000},
        {"raised inner bottom border", 60, 48, 0x000000},
        {"pressed face", 147, 27, kPressedFace},
        {"pressed top-left border", 140, 20, 0x000000},
        {"pressed bottom-right border", 239, 49, 0xFFFFFF},
        {"pressed inner left border", 141, 30, 0x000000},
        {"background", 250, 250, 0x203040},
    };
    for (const Point& p : points)
        EXPECT_EQ(at(p.x, p.y), p.colour) << p.name << std::hex << " 0x" << at(p.x, p.y);
    UICompareWithGolden(pixels, "UIControlsForm.png");
}

// A movie made by the ffmpeg program at test time, played in a movie control of the form through
// the back end: the control is drawn again in every pass while the movie plays, its frames land in
// the render surface, and it stays quiet once the movie has ended.
TEST_F(UIControlsGPUTest, AMovieControlPlaysItsMovieThroughTheBackEnd)
{
    char pattern[] = "/tmp/vh-ui-movie-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string path = DX7MakeTestMovie(folder);
    if (path.empty()) {
        rmdir(folder.c_str());
        GTEST_SKIP() << "no ffmpeg program";
    }
    GEMovie* const movie = mRasterizer->CreateMovie(DX7GameFile(path), 0);
    ASSERT_NE(movie, nullptr);
    UIMovie* const control =
        Add(new UIMovie(1, movie, GERectangle::FromEdges(0, 0, 639, 479), mForm, 0));
    movie->Dereference();
    mManager->Push(mForm);
    bool seen = false;
    unsigned long frames = 0;
    for (unsigned long pass = 0; pass < 2000 && !(seen && !movie->GetIsPlaying()); ++pass) {
        // The decoder thread starts and ends the playing: only a pass that saw it playing before
        // and after the copy knows the copy saw it too.
        const bool playingBefore = movie->GetIsPlaying();
        mManager->CopyData();
        if (playingBefore && movie->GetIsPlaying()) {
            EXPECT_TRUE(control->GetDirty());
        }
        mManager->DrawTextA();
        if (!movie->GetIsReady() || !movie->GetIsPlaying() || ++frames < 5 || seen)
            continue;
        seen = true;
        const std::vector<uint32_t> pixels = ReadPixels(*Render());
        EXPECT_TRUE(DX7NearColour(pixels[240 * kWidth + 320], 0x40, 0x80, 0xC0))
            << std::hex << pixels[240 * kWidth + 320];
    }
    EXPECT_TRUE(seen);
    EXPECT_FALSE(movie->GetIsPlaying());
    mManager->CopyData();
    EXPECT_FALSE(control->GetDirty());
    unlink(path.c_str());
    rmdir(folder.c_str());
}

// The edit and combo controls on real Dawn: a multi-line edit box holding text with a selection
// and an open combo box of the label style, drawn at 640 x 480 and compared with their golden
// picture; the selection quad and the open list's background are exact where no text lies.
TEST_F(UIControlsGPUTest, AnEditBoxWithASelectionAndAnOpenComboMatchTheirGoldenPicture)
{
    mForm->SetScreenSize(640, 480);
    UIEditBox* const box = Add(new UIEditBox(
        1, mFont, 0, false, GERectangle::FromEdges(20, 20, 300, 200), mForm, 1, 1, true, false));
    box->SetBgColor(GEColor{0.1f, 0.1f, 0.3f});
    box->SetBgOpacity(1.0f);
    box->SetSelectionColor(GEColor{0.0f, 0.5f, 0.0f});
    box->SetText(UWideString("Typed text wraps at the edge of the box and keeps its line "
                             "feeds.\nA second paragraph."));
    box->SelectText(20, 0, 1, 0);
    std::vector<UWideString> lines;
    for (const char* const line : {"first", "second", "third", "fourth"})
        lines.emplace_back(line);
    UIComboBox* const combo =
        Add(new UIComboBox(2, kUIComboLabelStyle, lines, mFont,
                           GERectangle::FromEdges(340, 20, 560, 44), 200, mForm, 2, 32, 1));
    combo->SetTextColor(GEColor{1.0f, 1.0f, 0.6f});
    mManager->Push(mForm);
    combo->OpenListBox();
    ASSERT_TRUE(combo->GetListBoxOpen());
    const std::vector<uint32_t> pixels = DrawFrame();
    const auto at = [&](long x, long y) { return pixels[static_cast<size_t>(y) * kWidth + x]; };
    // The box's background below its text, and the list's black background past its lines.
    EXPECT_EQ(at(150, 190), 0x1A1A4Cu) << std::hex << at(150, 190);
    const GERectangle& list = combo->GetListBox()->GetRectangle();
    EXPECT_EQ(at(static_cast<long>(list.left) + 5, static_cast<long>(list.bottom) - 3), 0x000000u)
        << std::hex << at(static_cast<long>(list.left) + 5, static_cast<long>(list.bottom) - 3);
    UICompareWithGolden(pixels, "UIEditComboForm.png");
}

} // namespace
