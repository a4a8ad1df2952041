// The controls of the main window as the core knows them: every named label, lamp, button, box and
// panel with its caption, hint and state at start-up. The window's widgets and the command line
// tool's board dump both start from this one table, so a caption is written down once.
//
// The constants below are the only way code names a main window control. The product's names
// ("Label135") are kept as the widgets' object names and in the board dump; the C++ names say what
// the control shows. The link bar's controls (connect button, port box, log controls...) live on
// the link manager's board and are named in link/link_board.h.
//
// This header depends on nothing but common/, so every layer that writes the main window (link,
// decoders, session, window) may include it.
#pragma once

#include <span>
#include <string_view>

#include "common/board.h"
#include "common/control_catalogue.h"

namespace vistrel {

namespace main_controls {
// Object name of the main window itself; like every constant here it is the product's name and
// must match the widget's object name and the board dump exactly.
inline constexpr char kWindow[] = "Form1";

// Identity bar.
inline constexpr char kIdentityBar[] = "IdentityBar";
// Most rows come as a pair: a constant ending in Caption names the fixed label, and the plain
// constant names the label beside it that carries the value.
inline constexpr char kModelNameCaption[] = "CapName";
// The simple view has its own copies of the identity labels (kSimpleModelName and the rest), so
// each view is written separately.
inline constexpr char kModelName[] = "Label120";
inline constexpr char kFirmwareCaption[] = "CapVer";
inline constexpr char kFirmware[] = "Label122";
inline constexpr char kSerialCaption[] = "CapSerial";
inline constexpr char kSerial[] = "Label110";
inline constexpr char kPhoneCaption[] = "CapTel";
inline constexpr char kPhone[] = "Label112";
// Has no caption constant of its own.
inline constexpr char kInfoLine[] = "Label123";
// The simple view's button of the same purpose is the separate control kSimpleBatteryCutButton.
inline constexpr char kBatteryCutButton[] = "SpeedButton13";
// The simple view's counterpart is kSimpleFirmwareUpdateButton, a control of its own.
inline constexpr char kFirmwareUpdateButton[] = "SpeedButton14";

// Modem panel.
inline constexpr char kModemPanel[] = "Panel3";
// The modem rows follow the caption and value pairing.
inline constexpr char kModemStateCaption[] = "CapModemState";
inline constexpr char kModemState[] = "Label19";
inline constexpr char kCsqCaption[] = "CapCsq";
inline constexpr char kCsq[] = "Label21";
inline constexpr char kGprsCaption[] = "CapGprs";
inline constexpr char kGprs[] = "Label107";
inline constexpr char kOperatorCaption[] = "CapOper";
inline constexpr char kOperator[] = "Label176";
// No caption constant of its own is named for this label.
inline constexpr char kOperatorCode[] = "Label177";
// A caption with a "Label" object name: object names do not tell captions from values, so go by
// the C++ name.
inline constexpr char kLacCidCaption[] = "Label93";
inline constexpr char kLacCid[] = "Label94";
// A single label with no caption constant.
inline constexpr char kJamming[] = "Label231";

// I/O panel: eight input lamps with captions and alarm letters.
inline constexpr char kIoPanel[] = "Panel1";
// Each input row has a lamp, a caption and an alarm letter; ignition and arming also have a state
// label.
inline constexpr char kIgnitionLamp[] = "Shape1";
inline constexpr char kIgnitionCaption[] = "Label2";
inline constexpr char kIgnitionAlarm[] = "Label61";
inline constexpr char kIgnitionState[] = "Label99";
// AdaptToUnit hides the internal sabotage lamp, caption and alarm letter for models 'S' and 'T'.
inline constexpr char kInternalSabotageLamp[] = "Shape2";
inline constexpr char kInternalSabotageCaption[] = "Label3";
inline constexpr char kInternalSabotageAlarm[] = "Label73";
inline constexpr char kExternalSabotageLamp[] = "Shape3";
inline constexpr char kExternalSabotageCaption[] = "Label4";
inline constexpr char kExternalSabotageAlarm[] = "Label74";
inline constexpr char kArmingLamp[] = "Shape4";
inline constexpr char kArmingCaption[] = "Label5";
inline constexpr char kArmingAlarm[] = "Label75";
inline constexpr char kArmingState[] = "Label100";
// Inputs 1-4 follow the same lamp, caption and alarm pattern with no state label.
inline constexpr char kInput1Lamp[] = "Shape5";
inline constexpr char kInput1Caption[] = "Label6";
inline constexpr char kInput1Alarm[] = "Label76";
// AdaptToUnit hides the lamp, caption and alarm letter of inputs 2-4 for model 'S' only.
inline constexpr char kInput2Lamp[] = "Shape6";
inline constexpr char kInput2Caption[] = "Label7";
inline constexpr char kInput2Alarm[] = "Label77";
inline constexpr char kInput3Lamp[] = "Shape7";
inline constexpr char kInput3Caption[] = "Label8";
inline constexpr char kInput3Alarm[] = "Label78";
inline constexpr char kInput4Lamp[] = "Shape8";
inline constexpr char kInput4Caption[] = "Label9";
inline constexpr char kInput4Alarm[] = "Label79";
inline constexpr char kOutputCaption[] = "Label46";
// outputCommand reads this lamp's background: black gives the OFF command, and any other colour
// gives the ON command.
inline constexpr char kOutputLamp[] = "Shape9";
inline constexpr char kAnalog1Caption[] = "Label101";
inline constexpr char kAnalog1[] = "Label103";
inline constexpr char kAnalog1AsTemperature[] = "ShowAsTempIn1";
// AdaptToUnit hides analog 2's caption, value and temperature option for model 'S'; analog 1's
// stay shown.
inline constexpr char kAnalog2Caption[] = "Label102";
inline constexpr char kAnalog2[] = "Label104";
inline constexpr char kAnalog2AsTemperature[] = "ShowAsTempIn2";
// The counter's caption and value are hidden for model 'S', as are the simple view's kSimpleCnt
// and its caption.
inline constexpr char kCounterCaption[] = "CapCounter";
inline constexpr char kCounter[] = "Label193";
inline constexpr char kAccel3DCaption[] = "CapAccel3D";
inline constexpr char kAccel3D[] = "Label180";
// The simple view's calibration and configuration buttons are the separate controls
// kSimpleCalibrationButton and kSimpleConfigurationButton.
inline constexpr char kCalibrationButton[] = "SpeedButton5";
inline constexpr char kConfigurationButton[] = "SpeedButton6";

// USB power and eco-driving.
inline constexpr char kUsbPanel[] = "Panel6";
// USB and eco rows follow the caption and value pairing.
inline constexpr char kUsbCaption[] = "CapUsb";
inline constexpr char kUsb[] = "Label43";
// Named without a numbered object name, unlike most panels here.
inline constexpr char kEcoPanel[] = "EcoPanel";
inline constexpr char kEcoCaption[] = "CapEco";
inline constexpr char kEco[] = "EcoStatus";

// Supply panel.
inline constexpr char kSupplyPanel[] = "Panel2";
// Supply and battery values each have a caption constant.
inline constexpr char kSupplyCaption[] = "CapSupply";
inline constexpr char kSupply[] = "Label12";
inline constexpr char kBatteryCaption[] = "CapBattery";
inline constexpr char kBattery[] = "Label13";
// Charge state and protection have no caption constants.
inline constexpr char kChargeState[] = "Label14";
inline constexpr char kProtection[] = "Label44";

// Driver authorization.
inline constexpr char kAuthorizationPanel[] = "Panel11";
// The authorization rows follow the caption and value pairing.
inline constexpr char kAuthorizationCaption[] = "CapAuth";
inline constexpr char kAuthorization[] = "Label189";
// A caption with a "Label" object name.
inline constexpr char kDriverKeyCaption[] = "Label42";
inline constexpr char kDriverKey[] = "Label188";

// Fuel probes.
inline constexpr char kProbePanel[] = "Panel12";
// Has no caption constant of its own.
inline constexpr char kProbeCount[] = "Label181";
inline constexpr char kProbe1Caption[] = "CapProbe1";
inline constexpr char kProbe1[] = "Label194";
inline constexpr char kProbe2Caption[] = "CapProbe2";
inline constexpr char kProbe2[] = "Label196";

// GPS panel.
inline constexpr char kGpsPanel[] = "Panel4";
// The GPS state rows follow the caption and value pairing.
inline constexpr char kGpsPowerCaption[] = "CapGpsPower";
inline constexpr char kGpsPower[] = "Label24";
inline constexpr char kGpsStateCaption[] = "CapGpsState";
inline constexpr char kGpsState[] = "Label26";
inline constexpr char kGpsSatCaption[] = "CapGpsSat";
// kGpsSat and kGpsHdop are separate controls from kFixSat and kFixHdop in the position group;
// writing one pair leaves the other as it was.
inline constexpr char kGpsSat[] = "Label96";
inline constexpr char kGpsHdopCaption[] = "CapGpsHdop";
inline constexpr char kGpsHdop[] = "Label98";
inline constexpr char kPositionGroup[] = "PositionGroup";
// Position rows inside kPositionGroup, each a caption and value pair.
inline constexpr char kLatCaption[] = "CapLat";
inline constexpr char kLat[] = "Label32";
inline constexpr char kLonCaption[] = "CapLon";
inline constexpr char kLon[] = "Label33";
inline constexpr char kCourseCaption[] = "CapCourse";
inline constexpr char kCourse[] = "Label55";
inline constexpr char kSpeedCaption[] = "CapSpeed";
inline constexpr char kSpeed[] = "Label56";
inline constexpr char kAltitudeCaption[] = "CapAltitude";
inline constexpr char kAltitude[] = "Label106";
inline constexpr char kFixSatCaption[] = "CapFixSat";
inline constexpr char kFixSat[] = "Label57";
inline constexpr char kFixHdopCaption[] = "CapFixHdop";
inline constexpr char kFixHdop[] = "Label28";
inline constexpr char kUtcDiffCaption[] = "CapUtcDiff";
inline constexpr char kUtcDiff[] = "Label117";
inline constexpr char kFixTimeCaption[] = "CapFixTime";
inline constexpr char kFixTime[] = "Label52";
// The fix date has no caption constant of its own.
inline constexpr char kFixDate[] = "Label53";
inline constexpr char kGoogleMapsButton[] = "SpeedButton2";
inline constexpr char kMapButton[] = "SpeedButton3";
inline constexpr char kGpsBox[] = "CheckBox5";

// Counters panel.
inline constexpr char kCountersPanel[] = "Panel8";
// The counters rows follow the caption and value pairing.
inline constexpr char kTemperatureCaption[] = "CapTemperature";
inline constexpr char kTemperature[] = "Label60";
inline constexpr char kSinceResetCaption[] = "CapSinceReset";
inline constexpr char kSinceReset[] = "Label64";
inline constexpr char kToTestCaption[] = "CapToTest";
inline constexpr char kToTest[] = "Label71";
inline constexpr char kCpuVccCaption[] = "CapCpuVcc";
inline constexpr char kCpuVcc[] = "Label187";
inline constexpr char kCpuSleepCaption[] = "CapCpuSleep";
inline constexpr char kCpuSleep[] = "Label68";
inline constexpr char kQueueCaption[] = "CapQueue";
inline constexpr char kQueue[] = "Label49";
inline constexpr char kStartTimeCaption[] = "CapStartTime";
inline constexpr char kStartTime[] = "Label119";
inline constexpr char kIndexCaption[] = "CapIndex";
// kIndexCaption, kIndex1 and kIndex2 turn red with white text and get kIndexWarningHint together
// when the logger index digit is '8' or above. kIndexCaption's tag records that the warning is on.
inline constexpr char kIndex1[] = "Label115";
inline constexpr char kIndex2[] = "Label116";
// The C++ name says unit time while the object name is "CapUtcTime"; the object name must stay as
// it is.
inline constexpr char kUnitTimeCaption[] = "CapUtcTime";
inline constexpr char kUnitDate[] = "Label50";
inline constexpr char kUnitTime[] = "Label51";
// A caption with a "Label" object name.
inline constexpr char kGpsDistanceCaption[] = "Label161";
inline constexpr char kGpsDistance[] = "Label162";
// A second panel, with its own object name, inside the counters area.
inline constexpr char kServiceCountersPanel[] = "Panel5";
inline constexpr char kPdpCaption[] = "CapPdp";
inline constexpr char kPdp[] = "Label89";
inline constexpr char kSmsOutCaption[] = "CapSmsOut";
inline constexpr char kSmsOut[] = "Label90";
inline constexpr char kTrackCaption[] = "CapTrack";
inline constexpr char kTrack[] = "Label66";
inline constexpr char kAlarmsCaption[] = "CapAlarms";
inline constexpr char kAlarms[] = "Label85";
inline constexpr char kSystemCaption[] = "CapSystem";
inline constexpr char kSystem[] = "Label87";
inline constexpr char kSessionCaption[] = "CapSession";
inline constexpr char kSession[] = "Label39";
inline constexpr char kTraceCaption[] = "CapTrace";
inline constexpr char kTrace[] = "Label179";
inline constexpr char kTcpTryCaption[] = "CapTcpTry";
inline constexpr char kTcpTry[] = "Label182";
inline constexpr char kDaysCaption[] = "CapDays";
inline constexpr char kDays[] = "Label185";
inline constexpr char kResetsCaption[] = "CapResets";
inline constexpr char kResets[] = "Label92";
// applyServiceMode shows this button in both views.
inline constexpr char kServiceCountersButton[] = "Button4";

// Temperature expanders.
inline constexpr char kExpanderPanel[] = "Panel14";
// The expander rows follow the caption and value pairing.
inline constexpr char kExpanderCaption[] = "CapExpander";
inline constexpr char kExpanderCount[] = "Label233";
inline constexpr char kExpander1Caption[] = "CapExpander1";
inline constexpr char kExpander1[] = "Label236";
inline constexpr char kExpander2Caption[] = "CapExpander2";
inline constexpr char kExpander2[] = "Label237";

// CAN header and J1708.
inline constexpr char kCanHeaderPanel[] = "Panel16";
inline constexpr char kCanLamp[] = "CanLed";
// AdaptToUnit writes the CAN interface caption here and keeps the interface type in this label's
// tag; the caption is rewritten only when that tag differs from the unit's type.
inline constexpr char kCanCaption[] = "Label36";
inline constexpr char kCanVehicle[] = "Label125";
// AdaptToUnit shows this panel when the unit's extension code is not -1 and its low 16 bits are
// 0x35, or when the model is G, P, Q or R.
inline constexpr char kJ1708Panel[] = "J1708_Panel";
// When the J1708 controls go from shown to hidden, AdaptToUnit sets this lamp's tag to 0 and its
// background to white.
inline constexpr char kJ1708Lamp[] = "J1708_Led";
inline constexpr char kJ1708Caption[] = "J1708_Label";
// Has no caption constant of its own.
inline constexpr char kCanState[] = "StaticText1";

// CAN data panel, shown while CAN data arrives.
inline constexpr char kCanPanel[] = "Panel10";
// The CAN data rows follow the caption and value pairing.
inline constexpr char kCanSpeedCaption[] = "CapCanSpeed";
inline constexpr char kCanSpeed[] = "Label135";
inline constexpr char kCanAccelCaption[] = "CapCanAccel";
inline constexpr char kCanAccel[] = "Label136";
// The total fuel and engine hours captions have "Label" object names.
inline constexpr char kCanTotalFuelCaption[] = "Label128";
inline constexpr char kCanTotalFuel[] = "Label137";
inline constexpr char kCanFuelLevelCaption[] = "CapCanLevel";
inline constexpr char kCanFuelLevel[] = "Label138";
inline constexpr char kCanRpmCaption[] = "CapCanRpm";
inline constexpr char kCanRpm[] = "Label139";
inline constexpr char kCanHoursCaption[] = "Label131";
inline constexpr char kCanHours[] = "Label140";
inline constexpr char kCanDistanceCaption[] = "CapCanDist";
inline constexpr char kCanDistance[] = "Label141";
inline constexpr char kCanTemperatureCaption[] = "CapCanTemp";
inline constexpr char kCanTemperature[] = "Label142";
inline constexpr char kCanFuelRateCaption[] = "CapCanEco";
inline constexpr char kCanFuelRate[] = "Label143";
inline constexpr char kCanExtra1[] = "Label145";  // in the CAN fade list only; nothing writes it
inline constexpr char kCanExtra2[] = "Label146";  // in the CAN fade list only; nothing writes it
inline constexpr char kCanTacho1Caption[] = "CapTacho1";
inline constexpr char kCanTacho1[] = "Label149";
inline constexpr char kCanTacho2Caption[] = "CapTacho2";
inline constexpr char kCanTacho2[] = "Label150";
// The object names spell axle as "CapAxe"; keep them as spelled.
inline constexpr char kCanAxle1Caption[] = "CapAxe1";
inline constexpr char kCanAxle1[] = "Label151";
inline constexpr char kCanAxle2Caption[] = "CapAxe2";
// Object names are not in sequence with their neighbours, so none can be worked out from the row
// next to it.
inline constexpr char kCanAxle2[] = "Label144";
inline constexpr char kCanAxle3Caption[] = "CapAxe3";
inline constexpr char kCanAxle3[] = "Label153";
// Single labels with no caption constants.
inline constexpr char kCanDriverDoor[] = "Label154";
inline constexpr char kCanOtherDoor[] = "Label155";
inline constexpr char kCanTrunk[] = "Label156";
inline constexpr char kCanIgnition[] = "Label157";
inline constexpr char kCanCentralLock[] = "Label158";
inline constexpr char kCanAirCondition[] = "Label159";
inline constexpr char kCanRpmFlag[] = "Label160";
inline constexpr char kCanAlarm[] = "Label169";

// MobileEye and tachograph panels of the detailed view.
inline constexpr char kMobileEyePanel[] = "MobileEyePanel";
// AdaptToUnit shows kMobileEyePanel and kSimpleMobileEyePanel for model 'A' with firmware code
// 0x345 or above, 'F' with 0x355 or above, and models G, H, I, P, Q and R.
inline constexpr char kMobileEyeCaption[] = "CapMobileEye";
inline constexpr char kMobileEyeState[] = "MobileEyeLabel";
inline constexpr char kMobileEyeState2[] = "MobileEyeStat2";
// AdaptToUnit shows this panel and kSimpleTachoPanel only for models H, I, P and R.
inline constexpr char kTachoPanel[] = "TachoPanel";
inline constexpr char kTachoCaption[] = "CapTacho";
inline constexpr char kTachoState[] = "TachoLabel";
inline constexpr char kTachoRegistration[] = "TachoNrRej";
inline constexpr char kTachoDataButton[] = "TachoData";

// Consoles.
inline constexpr char kSystemConsole[] = "Memo1";
// A separate memo from kSystemConsole.
inline constexpr char kTextConsole[] = "Memo2";
// Console tools: the bar above the consoles (search, time stamps, raw bytes, saving, plots).
inline constexpr char kConsoleToolsPanel[] = "ConsoleToolsPanel";
// Search controls of the console tools bar.
inline constexpr char kConsoleSearchEdit[] = "ConsoleSearchEdit";
inline constexpr char kConsoleSearchPrevious[] = "ConsoleSearchPrevious";
inline constexpr char kConsoleSearchNext[] = "ConsoleSearchNext";
inline constexpr char kConsoleStampsBox[] = "ConsoleStampsBox";
inline constexpr char kRawBytesButton[] = "RawBytesButton";
// A memo separate from both consoles.
inline constexpr char kRawBytesConsole[] = "RawBytesMemo";
inline constexpr char kSaveConsolesButton[] = "SaveConsolesButton";
inline constexpr char kPlotsButton[] = "PlotsButton";
inline constexpr char kRecordButton[] = "RecordButton";      // "Nagrywaj...", down while recording
inline constexpr char kReplayButton[] = "ReplayButton";      // "Odtwórz zapis...", down while replaying
inline constexpr char kReplaySpeedBox[] = "ReplaySpeedBox";  // replay pace: 1x, 10x, fastest, pause

// Link bar.
inline constexpr char kLinkPanel[] = "Panel7";
// Sits in the link bar with the fading box; the link bar's other controls are named in
// link/link_board.h.
inline constexpr char kReportButton[] = "BitBtn1";
// InstallMainControls leaves this box ticked at start-up.
inline constexpr char kFadeBox[] = "CheckBox2";

// Bottom line.
inline constexpr char kClock[] = "RxClock1";
// showSimpleView hides this button and showDetailedView shows it, together with the link board's
// log directory and log-to-file controls.
inline constexpr char kDirectoryButton[] = "DirectoryButton";
// widthButtonClicked writes "<<" with the button unchecked or ">>" with it checked, depending on
// the current window width.
inline constexpr char kWidthButton[] = "SpeedButton1";
inline constexpr char kInfoPanel[] = "Panel15";
inline constexpr char kInfoButton[] = "InfoButton";
inline constexpr char kLinkWebPage[] = "LinkWebPage";
inline constexpr char kLinkDownload[] = "LinkDownload";
inline constexpr char kLinkDatabase[] = "LinkDatabase";
inline constexpr char kServiceModemButton[] = "ServiceModemButton";
inline constexpr char kServiceGpsButton[] = "ServiceGpsButton";
inline constexpr char kServiceNoneButton[] = "ServiceNoneButton";
inline constexpr char kDbButton[] = "DbButton";
inline constexpr char kModemResetButton[] = "ModemResetButton";
inline constexpr char kTcpEndButton[] = "TcpEndButton";
inline constexpr char kSleepButton[] = "SleepButton";
// The debug command box is a separate control from the free command box.
inline constexpr char kDebugCommandBox[] = "ComboBox1";
// A box despite its "Button" object name; showDetailedView hides it in either mode.
inline constexpr char kFreeCommandBox[] = "ComboCmdButton";
// showDetailedView shows this button in service mode, and applyFreeCommandButton shows it in any
// mode.
inline constexpr char kFreeCommandButton[] = "CmButton";

// View buttons.
inline constexpr char kSimpleViewButton[] = "BitBtn3";

// Simple view.
inline constexpr char kSimplePanel[] = "Panel13";
// The simple view repeats the identity bar with controls of its own, so writing kModelName does
// not change kSimpleModelName.
inline constexpr char kSimpleModelNameCaption[] = "SCapName";
inline constexpr char kSimpleModelName[] = "Label219";
inline constexpr char kSimplePhoneCaption[] = "SCapTel";
// The object name has the "ExtLabel" form; keep it as it is.
inline constexpr char kSimplePhone[] = "ExtLabel1";
inline constexpr char kSimpleFirmwareCaption[] = "SCapVer";
inline constexpr char kSimpleFirmware[] = "Label216";
inline constexpr char kSimpleSerialCaption[] = "SCapSerial";
inline constexpr char kSimpleSerial[] = "Label217";
inline constexpr char kSimpleLinkCaption[] = "SCapLink";
inline constexpr char kSimpleLink[] = "Simple_Link";
inline constexpr char kSimpleTimeCaption[] = "SCapTime";
inline constexpr char kSimpleTime[] = "Simple_Time";
inline constexpr char kSimplePowerCaption[] = "SCapPower";
inline constexpr char kSimplePower[] = "Simple_Power";
inline constexpr char kSimpleBatCaption[] = "SCapBat";
inline constexpr char kSimpleBat[] = "Simple_Bat";
inline constexpr char kSimpleGpsCaption[] = "SCapGps";
inline constexpr char kSimpleGps[] = "Simple_Gps";
inline constexpr char kSimpleGpsDistCaption[] = "SCapGpsDist";
inline constexpr char kSimpleGpsDist[] = "Simple_GpsDist";
inline constexpr char kSimpleModemCaption[] = "SCapModem";
inline constexpr char kSimpleModem[] = "Simple_Modem";
inline constexpr char kSimpleOperCaption[] = "SCapOper";
inline constexpr char kSimpleOper[] = "Simple_Oper";
inline constexpr char kSimpleTempCaption[] = "SCapTemp";
inline constexpr char kSimpleTemp[] = "Simple_Temp";
inline constexpr char kSimpleIButtonCaption[] = "SCapIButton";
inline constexpr char kSimpleIButton[] = "Simple_IButton";
inline constexpr char kSimpleAuthCaption[] = "SCapAuth";
inline constexpr char kSimpleAuth[] = "Simple_Auth";
inline constexpr char kSimpleAccCaption[] = "SCapAcc";
inline constexpr char kSimpleAcc[] = "Simple_Acc";
inline constexpr char kSimpleR4851Caption[] = "SCapR4851";
inline constexpr char kSimpleR4851[] = "Simple_R4851";
inline constexpr char kSimpleR4852Caption[] = "SCapR4852";
inline constexpr char kSimpleR4852[] = "Simple_R4852";
inline constexpr char kSimpleExtR4851Caption[] = "SCapExtR4851";
inline constexpr char kSimpleExtR4851[] = "Simple_ExtR4851";
inline constexpr char kSimpleExtR4852Caption[] = "SCapExtR4852";
inline constexpr char kSimpleExtR4852[] = "Simple_ExtR4852";
// Several simple view captions have "Label" object names.
inline constexpr char kSimpleCanCaption[] = "Label210";
inline constexpr char kSimpleCan[] = "Simple_Can";
inline constexpr char kSimpleCanCar[] = "Simple_CanCar";
inline constexpr char kSimpleCanPicture[] = "ImageCan";
inline constexpr char kSimpleSpeedCaption[] = "Label223";
inline constexpr char kSimpleSpeed[] = "Simple_Speed";
inline constexpr char kSimpleFuelCaption[] = "Label224";
inline constexpr char kSimpleFuel[] = "Simple_Fuel";
inline constexpr char kSimpleDistCaption[] = "Label225";
inline constexpr char kSimpleDist[] = "Simple_Dist";
inline constexpr char kSimpleRpmCaption[] = "Label226";
inline constexpr char kSimpleRpm[] = "Simple_Rpm";
inline constexpr char kSimpleTotalFuelCaption[] = "Label241";
inline constexpr char kSimpleTotalFuel[] = "Simple_TotalFuel";
// AdaptToUnit greys the analog captions and hides the values for model 'S'.
inline constexpr char kSimpleA1Caption[] = "Label208";
inline constexpr char kSimpleA1[] = "Simple_A1";
inline constexpr char kSimpleA2Caption[] = "Label209";
inline constexpr char kSimpleA2[] = "Simple_A2";
inline constexpr char kSimpleIgnCaption[] = "SCapIgn";
inline constexpr char kSimpleIgn[] = "Simple_Ign";
inline constexpr char kSimpleArmCaption[] = "SCapArm";
inline constexpr char kSimpleArm[] = "Simple_Arm";
// simpleOutputCommand reads this label's tag: 1 gives the OFF command, 2 the ON command, and any
// other tag gives no command.
inline constexpr char kSimpleOutputCaption[] = "SCapOutput";
inline constexpr char kSimpleOutput[] = "Simple_Output";
inline constexpr char kSimpleLampCaptions[] = "SCapInputs";
// AdaptToUnit hides the simple view's input 2-4 lamps for models 'S' and 'T'.
inline constexpr char kSimpleIgnitionLamp[] = "AccShape";
inline constexpr char kSimpleArmingLamp[] = "UzbShape";
inline constexpr char kSimpleInput1Lamp[] = "We1Shape";
inline constexpr char kSimpleInput2Lamp[] = "We2Shape";
inline constexpr char kSimpleInput3Lamp[] = "We3Shape";
inline constexpr char kSimpleInput4Lamp[] = "We4Shape";
inline constexpr char kSimpleInputCaption[] = "SCapInput";
inline constexpr char kSimpleInput[] = "Simple_Input";
// For models 'S' and 'T' the value is hidden and the caption is greyed, not hidden.
inline constexpr char kSimpleSabotCaption[] = "SCapSabot";
inline constexpr char kSimpleSabot[] = "Simple_Sabot";
// Hidden with its caption for model 'S'.
inline constexpr char kSimpleCntCaption[] = "SCapCnt";
inline constexpr char kSimpleCnt[] = "Simple_Cnt";
// These object names begin with "Simply_", not "Simple_"; keep them as spelled.
inline constexpr char kSimpleEcoDriveCaption[] = "Simply_EcoDriveLabel";
inline constexpr char kSimpleEcoDrive[] = "Simply_EcoDrive";
// The simple view's J1708 panel, caption and value are shown and hidden together with kJ1708Panel.
// A hidden value is reset to "-".
inline constexpr char kSimpleJ1708Panel[] = "J1708_Bevel";
inline constexpr char kSimpleJ1708Caption[] = "J1708_Text";
inline constexpr char kSimpleJ1708[] = "Simple_J1708";
// The button that leaves the simple view sits among the simple view's controls.
inline constexpr char kDetailedViewButton[] = "BitBtn2";
inline constexpr char kSimpleConfigurationButton[] = "SpeedButton9";
inline constexpr char kSimpleCalibrationButton[] = "SpeedButton8";
inline constexpr char kLogistic1Button[] = "LogisticButton";
inline constexpr char kLogistic2Button[] = "SpeedButton10";
inline constexpr char kSimpleBatteryCutButton[] = "SpeedButton12";
inline constexpr char kSimpleFirmwareUpdateButton[] = "SpeedButton7";
// applyServiceMode shows this button in both views.
inline constexpr char kTestEventButton[] = "SpeedButton11";
// The picture is chosen by this control's tag: showFirstPicture sets it to 0, and togglePicture
// switches between 0 and 1.
inline constexpr char kUnitPicture[] = "Image1";
// The side memo: showSideMemo appends to it only while the simple view is shown, and clearSideMemo
// empties and hides it.
inline constexpr char kLogisticMemo[] = "Memo3";
inline constexpr char kSimpleMobileEyePanel[] = "MobileEyePanel2";
inline constexpr char kSimpleMobileEyeCaption[] = "SCapMobileEye";
inline constexpr char kSimpleMobileEye[] = "MobileEyeStatus";
inline constexpr char kSimpleMobileEye2[] = "MobileEyeStatus2";
inline constexpr char kSimpleTachoPanel[] = "TachoPanel2";
inline constexpr char kTachoPicture[] = "Image17";
inline constexpr char kSimpleTachoState[] = "TachoLabel2";
inline constexpr char kSimpleTachoRegistration[] = "TachoNrRej2";

// Event list.
inline constexpr char kEventList[] = "EventsView";
}  // namespace main_controls

// The main window's catalogue: every control of its board in table order (the link bar's
// controls are in linkCatalogue()).
Catalogue mainCatalogue();
// Hands out the table read-only through a span of const specs, so callers cannot change it.
std::span<const ControlSpec> mainControlSpecs();

// Gives the main window's controls their start-up state on `board`: captions, hints and
// visibility from the catalogue (a board made from mainCatalogue() has them already), and the
// colours of bands, lamps and panels, the default-ticked fading box and the dimmed CAN flag rows.
void InstallMainControls(Board& board);

// Colours of the main window's fixed areas.
namespace mainColours {
// Equal red, green and blue give greys, from dark to light: 81, 128, 183, 221.
inline constexpr Colour kIdentityBand = Colour::rgb(128, 128, 128);
inline constexpr Colour kIdentityDark = Colour::rgb(81, 81, 81);
inline constexpr Colour kSimplePanel = Colour::rgb(183, 183, 183);
inline constexpr Colour kAccessoryPanel = Colour::rgb(221, 221, 221);
}  // namespace mainColours

}  // namespace vistrel
