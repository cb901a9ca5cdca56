// The game-side lobby catalogue's one list: every string's resource group, its holder's group
// part (the group without a leading "VHLobby") and its name, in position order. The numbered runs
// (Epoch1 to Epoch16, GameType1 to GameType3, MapSize1 to MapSize6, Resources1 to Resources5,
// GameVariant1 and GameVariant2, Difficulty1 to Difficulty3, GameSpeed1 to GameSpeed4) are the
// texts of one game option's values each, found by the run's first position plus the value: keep
// each run together and in order, the epoch texts at position 0.
// The includer defines VH_LOBBY_STRING(group, holderGroup, name). No include guard.

// GameOptionsCtrl
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch1)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch2)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch3)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch4)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch5)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch6)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch7)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch8)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch9)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch10)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch11)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch12)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch13)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch14)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch15)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Epoch16)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, GameType1)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, GameType2)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, GameType3)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, MapSize1)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, MapSize2)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, MapSize3)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, MapSize4)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, MapSize5)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, MapSize6)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Resources1)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Resources2)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Resources3)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Resources4)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Resources5)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, GameVariant1)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, GameVariant2)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Difficulty1)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Difficulty2)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Difficulty3)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, GameSpeed1)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, GameSpeed2)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, GameSpeed3)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, GameSpeed4)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, OptionOn)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, OptionOff)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, WondersOff)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, GameType)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, MapSize)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, MapType)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, Resources)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, StartingEpoch)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, EndingEpoch)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, GameUnitLimit)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, GameVariant)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, DifficultyLevel)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, GameSpeed)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, RevealMap)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, UseCustomCivs)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, LockTeams)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, LockSpeed)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, VictoryAllowed)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, CampaignInformation)
VH_LOBBY_STRING(GameOptionsCtrl, GameOptionsCtrl, NumberOfWonders)

// PlayerOptionsCtrl
VH_LOBBY_STRING(PlayerOptionsCtrl, PlayerOptionsCtrl, TransferPercent)

// VHLobbyConnectDialog
VH_LOBBY_STRING(VHLobbyConnectDialog, ConnectDialog, LeaveGame)
VH_LOBBY_STRING(VHLobbyConnectDialog, ConnectDialog, AbortLaunch)

// VHLobbyFileDialog
VH_LOBBY_STRING(VHLobbyFileDialog, FileDialog, DeleteTitle)
VH_LOBBY_STRING(VHLobbyFileDialog, FileDialog, DeleteDetails)

// VHLobbyGameStatus
VH_LOBBY_STRING(VHLobbyGameStatus, GameStatus, NotInSavedGame)
VH_LOBBY_STRING(VHLobbyGameStatus, GameStatus, InvalidVersion)
VH_LOBBY_STRING(VHLobbyGameStatus, GameStatus, CorruptBinaries)

// VHLobbyInterface
VH_LOBBY_STRING(VHLobbyInterface, Interface, LoadGameError)
VH_LOBBY_STRING(VHLobbyInterface, Interface, ErrorReadingFile)
VH_LOBBY_STRING(VHLobbyInterface, Interface, PlayerNotInGame)
VH_LOBBY_STRING(VHLobbyInterface, Interface, Players)

// VHLobbyGame
VH_LOBBY_STRING(VHLobbyGame, Game, StartGameError)
VH_LOBBY_STRING(VHLobbyGame, Game, EveryoneOnSameTeam)
