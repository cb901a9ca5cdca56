// The messages of the user-interface thread's queue: an id and two pointer-sized values. A record
// passed by pointer in a value belongs to the handler, which frees it also when it has nothing to
// do with it.
#pragma once

#include <cstdint>

struct VHUIThreadMessage
{
    unsigned long mId = 0;
    uintptr_t mFirst = 0;
    uintptr_t mSecond = 0;
};

// The message ids, as posted by the wrappers of VHUserInterface and the window pump.
enum VHUIThreadMessageID : unsigned long
{
    kVHUIMQuitProcess = 18,
    kVHUIMQuit = 1025,
    kVHUIMEnableUpdate = 1026,
    kVHUIMUpdateBackgroundMedia = 1027,
    kVHUIMShowEpochName = 1028,
    kVHUIMStartLoading = 1031,
    kVHUIMLoadSavedGame = 1032,
    kVHUIMLoadProgress = 1034,
    kVHUIMLoadingText = 1035,
    kVHUIMShowLoadedObject = 1036,
    kVHUIMOpenForm = 1037,
    kVHUIMPostEvent = 1038,
    kVHUIMSaveAndTestScenario = 1039,
    kVHUIMLeaveScenarioEditor = 1040,
    kVHUIMEnterScenarioEditor = 1041,
    kVHUIMCancelGame = 1042,
    kVHUIMStartLoadingFromEditor = 1043,
    kVHUIMSwitchToForm = 1044,
    kVHUIMTestScenario = 1045,
    kVHUIMUpdateJITManufacturing = 1046,
    kVHUIMErrorClosed = 1047,
    kVHUIMChatLogEntry = 1048,
    kVHUIMCloseForm = 1049,
    kVHUIMScreenShot = 1051,
    kVHUIMPlayMovie = 1052,
    kVHUIMMovieDone = 1053,
    kVHUIMChangeRasterizer = 1054,
    kVHUIMDisplayCivBuilder = 1055,
    kVHUIMOpenCivilizationBuilder = 1056,
    kVHUIMSelectEditorTab = 1057,
    kVHUIMDialogMessage = 1058,
    kVHUIMUpdateIconBar = 1060,
    kVHUIMHostMigrated = 1062,
    kVHUIMPauseInformation = 1063,
    kVHUIMRestartGame = 1064,
    kVHUIMDisplayChanged = 1065,
    kVHUIMLoadGameFailed = 1072,
    kVHUIMQueueDone = 1073,
    kVHUIMHideMessages = 1074,
    kVHUIMRefreshSavedGroup = 1077,
    kVHUIMLobbyUpdatePlayer = 1078,
    kVHUIMLobbyUpdateGameOptions = 1079,
    kVHUIMLobbyUpdateForm = 1080,
    kVHUIMLobbyShowTransferProgress = 1081,
    kVHUIMMessageOfTheDay = 1088,
    kVHUIMLoginDone = 1089,
    kVHUIMLagStatus = 1090,
    kVHUIMLoadPercent = 1091,
    // A task of another thread (first: a function without arguments), run outside the action
    // pass, with none of the interface's locks held.
    kVHUIMRunTask = 1092,
    kVHUIMInterfaceScaleChanged = 1248,
    kVHUIMWindowSized = 1249,
    kVHUIMToggleFullScreen = 1250,
};
