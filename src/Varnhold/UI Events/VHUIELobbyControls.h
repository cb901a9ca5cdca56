// The fixed control numbers of the game-setup screen (form 26), of the single-player screen
// (form 6), of the main screen (form 12) and of the loading screen (form 23). Every number is the
// control's slot in its form; the per-slot columns of form 26 add the player slot (0 to 15) to the
// column's first control. The tests and the user-interface test fixture's scripts name the
// controls by these numbers.
#pragma once

constexpr long kVHMainScreenForm = 12;
constexpr long kVHSinglePlayerForm = 6;
constexpr long kVHLoadingForm = 23;
constexpr long kVHSetupForm = 26;

// Form 6: the player's name box.
constexpr unsigned long kVHSinglePlayerNameBox = 8;
// Form 12: the visible-on-open control and the version label.
constexpr unsigned long kVHMainScreenShown = 8;
constexpr unsigned long kVHMainScreenVersion = 5;

// Form 26, one column per player slot.
constexpr unsigned long kVHSetupSlots = 16;
constexpr unsigned long kVHSetupVisibleSlots = 8;
constexpr unsigned long kVHSetupReadyBox = 12;
constexpr unsigned long kVHSetupTypeCombo = 30;
constexpr unsigned long kVHSetupNameLabel = 46;
constexpr unsigned long kVHSetupTeamCombo = 62;
constexpr unsigned long kVHSetupColorButton = 78;
constexpr unsigned long kVHSetupTeamLabel = 94;
constexpr unsigned long kVHSetupColorPatch = 110;
constexpr unsigned long kVHSetupBonusCombo = 126;
constexpr unsigned long kVHSetupBonusLabel = 142;
constexpr unsigned long kVHSetupPing = 158;
constexpr unsigned long kVHSetupReadyPicture = 233;
constexpr unsigned long kVHSetupTransferLabel = 256;

// Form 26, the screen's own controls.
constexpr unsigned long kVHSetupChatList = 8;
constexpr unsigned long kVHSetupChatEdit = 9;
constexpr unsigned long kVHSetupStart = 10;
constexpr unsigned long kVHSetupCancel = 11;
constexpr unsigned long kVHSetupLayoutFirst = 1;
constexpr unsigned long kVHSetupLayoutSecond = 6;
constexpr unsigned long kVHSetupFileCaption = 28;
constexpr unsigned long kVHSetupFileLabel = 29;
constexpr unsigned long kVHSetupNotice = 273;
constexpr unsigned long kVHSetupControlCount = 274;
constexpr unsigned long kVHSetupMultiplayerBackground = 137;
constexpr unsigned long kVHSetupSinglePlayerBackground = 162;

// Form 26, the option block: the editing control, its read-only label and (for two) a caption.
constexpr unsigned long kVHSetupGameTypeCombo = 175;
constexpr unsigned long kVHSetupMapSizeCaption = 176;
constexpr unsigned long kVHSetupMapSizeCombo = 177;
constexpr unsigned long kVHSetupMapTypeCaption = 178;
constexpr unsigned long kVHSetupMapTypeCombo = 179;
constexpr unsigned long kVHSetupResourcesCombo = 181;
constexpr unsigned long kVHSetupEpochStartCombo = 183;
constexpr unsigned long kVHSetupEpochEndCombo = 185;
constexpr unsigned long kVHSetupUnitLimitCombo = 187;
constexpr unsigned long kVHSetupWondersCombo = 189;
constexpr unsigned long kVHSetupGameTypeLabel = 194;
constexpr unsigned long kVHSetupMapSizeLabel = 195;
constexpr unsigned long kVHSetupMapTypeLabel = 196;
constexpr unsigned long kVHSetupResourcesLabel = 197;
constexpr unsigned long kVHSetupEpochStartLabel = 198;
constexpr unsigned long kVHSetupEpochEndLabel = 199;
constexpr unsigned long kVHSetupUnitLimitLabel = 200;
constexpr unsigned long kVHSetupWondersLabel = 201;
constexpr unsigned long kVHSetupVariantCombo = 205;
constexpr unsigned long kVHSetupDifficultyCombo = 207;
constexpr unsigned long kVHSetupSpeedCombo = 209;
constexpr unsigned long kVHSetupVariantLabel = 221;
constexpr unsigned long kVHSetupDifficultyLabel = 222;
constexpr unsigned long kVHSetupSpeedLabel = 223;
// The seven option boxes (record game, reveal map, custom civilizations, lock teams, lock speed,
// cheat codes, victory allowed) with their read-only pictures and texts.
constexpr unsigned long kVHSetupRecordBox = 214;
constexpr unsigned long kVHSetupRevealBox = 215;
constexpr unsigned long kVHSetupCustomCivsBox = 216;
constexpr unsigned long kVHSetupLockTeamsBox = 217;
constexpr unsigned long kVHSetupLockSpeedBox = 218;
constexpr unsigned long kVHSetupCheatsBox = 219;
constexpr unsigned long kVHSetupVictoryBox = 220;
constexpr unsigned long kVHSetupBoxPictureOffset = 12;
constexpr unsigned long kVHSetupBoxTextOffset = 35;

// Form 23: the first name label and status bar of the player rows, and the backdrop.
constexpr unsigned long kVHLoadingNameLabel = 4;
constexpr unsigned long kVHLoadingBar = 20;
constexpr unsigned long kVHLoadingBackground = 132;
constexpr unsigned long kVHLoadingControlCount = 40;
