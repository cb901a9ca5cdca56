// The online games list of a chat room: one line per game with its players, name and the
// in-progress, password and private markers. The online glue refills it in steps: "@@@@" starts
// a refill (the selected game and the scroll position are remembered), every other step appends a
// game, and "@@@" ends it, selecting the remembered game again where it is still listed.
#pragma once

#include <cstdint>

#include "GEText.h"
#include "UIListBox.h"
#include "UWideString.h"

struct VHUICQNGBLine
{
    UWideString mName;
    int64_t mPlayers = 0;
    int64_t mMaxPlayers = 0;
    bool mPassword = false;
    bool mPrivate = false;
    bool mInProgress = false;
};

class VHUICQorNetGamesBox : public UIListBox<VHUICQNGBLine>
{
public:
    static constexpr const char* kRefillStart = "@@@@";
    static constexpr const char* kRefillEnd = "@@@";

    VHUICQorNetGamesBox(unsigned long id, unsigned long lineHeight, const GE2DPoint& topLeft,
                        unsigned long width, unsigned long height, UIForm* form,
                        unsigned long formSlot, unsigned long border, GEFont* font = nullptr);
    ~VHUICQorNetGamesBox() override;
    VHUICQorNetGamesBox(const VHUICQorNetGamesBox&) = delete;
    VHUICQorNetGamesBox& operator=(const VHUICQorNetGamesBox&) = delete;

    // One step of a refill.
    void RefillStep(const VHUICQNGBLine& game);
    // The players column: "[%02ld/%02ld]".
    static UWideString PlayersText(const VHUICQNGBLine& game);
    // A game in progress or full is drawn grey and plain, any other white and bold.
    static bool IsGreyed(const VHUICQNGBLine& game);

    // The copy step, then the row text back to white in the list font.
    void CopyData() override;
    // The scroll bar's text, then each copied row: players, name and the three markers, each
    // marker at its fixed place whether or not the ones before it are shown.
    ESResult DrawTextA() override;
    // The markers' widths: each label's width in the list font plus 8 pixels.
    float GetInProgressWidth() const { return mInProgressWidth; }
    float GetPasswordWidth() const { return mPasswordWidth; }
    float GetPrivateWidth() const { return mPrivateWidth; }

    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}

private:
    UWideString mPasswordLabel;
    UWideString mPrivateLabel;
    UWideString mInProgressLabel;
    float mPasswordWidth = 8.0f;
    float mPrivateWidth = 8.0f;
    float mInProgressWidth = 8.0f;
    GEText mLineText;
    GEText mLineStyle;
    // The list font's bold variant for open games (the list font when there is none).
    GEFont* mBoldFont = nullptr;
    UWideString mRememberedName;
    uint64_t mRememberedPosition = 0;
    uint64_t mGameCount = 0;
    uint64_t mRestoredSelection = 0;
};
