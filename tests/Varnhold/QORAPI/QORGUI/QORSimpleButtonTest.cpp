/*
 * Checks a button that is drawn from up to four images, one for each state, with the normal image
 * as fallback. Noted images tell which one was painted, and a sheet of real cells confirms the
 * same choice by pixel colour. Other tests cover size, scaling and duplication. The last one
 * drives mouse input through a window to show how a scroll thumb differs from a plain button while
 * it is dragged outside.
 */
#include "QORSimpleButton.h"

#include "ControlScene.h"
#include "PaintRecorder.h"
#include "Surface.h"
#include "VHGUIFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace QORAPI {
namespace {

TEST(QORSimpleButton, TheImageFollowsTheStateWithNormalAsFallback)
{
    PaintRecorder g;
    enum State
    {
        kIdle,
        kOver,
        kHeld,
        kOff,
    };
    const struct
    {
        const char* images; // which of N, P, D, O are set
        State state;
        // The fallback goes to the normal image only. With N and O set, a held button draws N, not
        // O; with P, D and O but no N, an idle button draws nothing.
        char expected; // the image drawn, '-' for none
    } cases[] = {
        {"NPDO", kIdle, 'N'}, {"NPDO", kOver, 'O'}, {"NPDO", kHeld, 'P'}, {"NPDO", kOff, 'D'},
        {"N", kOver, 'N'},    {"N", kHeld, 'N'},    {"N", kOff, 'N'},     {"PDO", kIdle, '-'},
        {"NO", kHeld, 'N'},   {"NPO", kOff, 'N'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.images) + " state " + std::to_string(c.state));
        SmartPtr<QORSimpleButton> b(new QORSimpleButton());
        SmartPtr<NotedImage> images[4];
        // The position of a letter is the index passed to SetImage, so N, P, D and O stand for 0
        // to 3.
        const std::string letters = "NPDO";
        for (int i = 0; i < 4; ++i) {
            // All four images are created, but only those named in the row are given to the
            // button; the rest can never note a draw.
            images[i] = new NotedImage(4 + i, 4, g);
            if (std::string(c.images).find(letters[static_cast<size_t>(i)]) != std::string::npos)
                b->SetImage(i, images[i].get());
        }
        b->SetSize(20, 10);
        switch (c.state) {
        case kIdle: break;
        case kOver: b->MouseEnter(1, 1); break;
        case kHeld: b->ButtonDown(); break;
        case kOff: b->SetEnabled(false); break;
        }
        b->Paint(g);
        char drawn = '-';
        for (int i = 0; i < 4; ++i)
            if (!images[i]->mDraws.empty())
                drawn = letters[static_cast<size_t>(i)];
        EXPECT_EQ(drawn, c.expected);
    }
}

TEST(QORSimpleButton, SizesFromItsImagesAndScalesOnlyWhenAsked)
{
    PaintRecorder g;
    SmartPtr<QORSimpleButton> b(new QORSimpleButton());
    int w = -1, h = -1;
    b->GetDesiredSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    SmartPtr<NotedImage> normal(new NotedImage(16, 14, g));
    SmartPtr<NotedImage> over(new NotedImage(12, 18, g));
    b->SetImage(QORSimpleButton::kNormal, normal.get());
    b->SetImage(QORSimpleButton::kOver, over.get());
    // Index 7 lies outside the four states and must be ignored without harm to the sizes checked
    // next.
    b->SetImage(7, over.get());
    b->GetDesiredSize(w, h);
    // Width and height are each the largest among the images: 16 from the normal one, 18 from the
    // hover one.
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 18);
    EXPECT_TRUE(b->HasButtonFlags(kButtonInvalidateOnMouseOver));

    b->SetSize(40, 30);
    b->Paint(g);
    // Without scaling the image keeps its 16 pixels although the button is 40 wide; the same paint
    // with scaling on resizes it to 40 x 30.
    EXPECT_EQ(normal->GetWidth(), 16);
    b->SetScaleImage(true);
    b->Paint(g);
    EXPECT_EQ(normal->GetWidth(), 40);
    EXPECT_EQ(normal->GetHeight(), 30);
}

TEST(QORSimpleButton, DuplicatesShareImagesAndCopySettings)
{
    PaintRecorder g;
    SmartPtr<NotedImage> normal(new NotedImage(16, 14, g));
    SmartPtr<QORScrollThumb> thumb(new QORScrollThumb());
    EXPECT_TRUE(thumb->GetScaleImage());
    EXPECT_TRUE(thumb->GetCheckMouseButtonDown());
    thumb->SetImage(QORSimpleButton::kNormal, normal.get());
    thumb->SetButtonFlags(kButtonRepeatFire, true);
    thumb->SetSize(9, 33);
    const SmartPtr<QORSimpleButton> copy(thumb->Duplicate());
    // The duplicate of a thumb is a plain simple button. Scaling and the mouse button check, which
    // a thumb has from the start, must therefore arrive as copied settings.
    EXPECT_EQ(dynamic_cast<QORScrollThumb*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetImage(QORSimpleButton::kNormal), normal.get());
    EXPECT_TRUE(copy->GetScaleImage());
    EXPECT_TRUE(copy->GetCheckMouseButtonDown());
    EXPECT_TRUE(copy->HasButtonFlags(kButtonRepeatFire));
    EXPECT_EQ(copy->GetWidth(), 9);
    EXPECT_EQ(copy->GetHeight(), 33);
    // The copy's own settings are its own.
    copy->SetImage(QORSimpleButton::kNormal, nullptr);
    EXPECT_EQ(thumb->GetImage(QORSimpleButton::kNormal), normal.get());
}

TEST(QORSimpleButton, StatesPaintTheirCellsOfAButtonSheet)
{
    const SmartPtr<NativeImage> sheet = FixtureNative("skin-button-states.png");
    ASSERT_NE(sheet, nullptr);
    const int cw = VHGUIFixtures::kButtonCellWidth;
    const int ch = VHGUIFixtures::kButtonCellHeight;
    EXPECT_EQ(sheet->GetWidth(), cw * VHGUIFixtures::kButtonStates);
    SmartPtr<Image> cells[4];
    for (int i = 0; i < 4; ++i)
        cells[i] = new ImagePiece(sheet.get(), i * cw, 0, cw, ch);
    // Builds a button with all four cells, brings it into the wanted state and returns the pixel
    // at its centre. The cells are stored in state order, so the state number also picks the cell
    // expected.
    const auto paintedColour = [&](const int state) {
        SmartPtr<QORSimpleButton> b(new QORSimpleButton());
        for (int i = 0; i < 4; ++i)
            b->SetImage(i, cells[i].get());
        b->SetSize(cw, ch);
        if (state == QORSimpleButton::kPressed)
            b->ButtonDown();
        if (state == QORSimpleButton::kDisabled)
            b->SetEnabled(false);
        if (state == QORSimpleButton::kOver)
            b->MouseEnter(1, 1);
        ArtTarget target(cw, ch);
        b->Paint(target.G());
        return target.mImage->GetSurface()->GetPixel(cw / 2, ch / 2);
    };
    std::vector<unsigned int> seen;
    for (int state = 0; state < 4; ++state) {
        // The expected colour comes from drawing the cell directly to the same kind of target, so
        // it does not depend on how the surface stores its pixels.
        ArtTarget direct(cw, ch);
        direct.G().DrawImage(cells[state].get(), 0, 0);
        const unsigned int expected = direct.mImage->GetSurface()->GetPixel(cw / 2, ch / 2);
        EXPECT_EQ(paintedColour(state), expected) << state;
        // The cells must differ in colour, or a button that painted the wrong one would still
        // pass.
        for (const unsigned int other : seen)
            EXPECT_NE(other, expected) << state;
        seen.push_back(expected);
    }
}

// A thumb and a plain simple button side by side in a window, each pressed and dragged outside.
struct HeldScene : ControlScene
{
    // Only the normal and pressed images are set. The button covers 10 to 30 in both directions,
    // so 15,15 hits it and 200,200 misses it.
    explicit HeldScene(QORSimpleButton* b) : mButton(b)
    {
        mPressed = new NotedImage(4, 4, mRecorder);
        mNormal = new NotedImage(4, 4, mRecorder);
        b->SetImage(QORSimpleButton::kNormal, mNormal.get());
        b->SetImage(QORSimpleButton::kPressed, mPressed.get());
        b->SetPosSize(10, 10, 20, 20);
        mWindow->AddComponent(b);
        Deliver();
    }
    PaintRecorder mRecorder;
    SmartPtr<QORSimpleButton> mButton;
    SmartPtr<NotedImage> mPressed;
    SmartPtr<NotedImage> mNormal;
};

TEST(QORSimpleButton, AScrollThumbKeepsItsPressedImageWhileDraggedOutside)
{
    const struct
    {
        const char* name;
        // A factory rather than a button, so that each scene gets a new one to hold.
        std::function<QORSimpleButton*()> make;
        bool pressedOutside;
    } cases[] = {
        {"thumb", [] { return new QORScrollThumb(); }, true},
        {"plain", [] { return new QORSimpleButton(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldScene s(c.make());
        s.Mouse(kInputMouseMove, 15, 15);
        s.Mouse(kInputMouseDown, 15, 15, 0);
        EXPECT_EQ(s.mButton->ChooseImage(), s.mPressed.get());
        s.Mouse(kInputMouseMove, 200, 200);
        // With the mouse button still down outside, the thumb stays pressed while the plain button
        // shows its normal image.
        EXPECT_EQ(s.mButton->ChooseImage() == s.mPressed.get(), c.pressedOutside);
        s.Mouse(kInputMouseUp, 200, 200, 0);
        // Releasing outside ends the press for both kinds, and neither is left with its pressed
        // image.
        EXPECT_EQ(s.mButton->ChooseImage(), s.mNormal.get());
    }
}

} // namespace
} // namespace QORAPI
