// The keyboard through DirectInput on the headless fake: which version is
// obtained, the devices' set-up with its log and its fatal failures, the
// choice of key source and the device read path, re-acquisition and
// release.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/KeyNumbers.h"
#include "engine/platform/InputPort.h"
#include "engine/platform/headless/HeadlessInput.h"
#include "tests/input/DirectInputFixture.h"

namespace {

using inputtest::Calls;
using Lines = std::vector<std::string>;

// The system devices' set-up after the pads, the same for both versions
// but for the way a device is made.
Calls SystemDeviceCalls(const std::string& createMouse, const std::string& createKeyboard) {
  // The mouse is fully set up before the keyboard is made, and the keyboard's event is created
  // before SetEventNotification hands it over and before the final Acquire; the list is compared
  // call by call, so any reordering in the engine's set-up fails every case that obtains a
  // version.
  return {createMouse,
          "mouse.SetDataFormat(c_dfDIMouse2)",
          "mouse.SetCooperativeLevel(NONEXCLUSIVE|BACKGROUND)",
          createKeyboard,
          "keyboard.SetDataFormat(c_dfDIKeyboard)",
          "keyboard.SetCooperativeLevel(NONEXCLUSIVE|BACKGROUND)",
          "keyboard.SetProperty(BUFFERSIZE, size 20, header 16, DEVICE 0, 100)",
          "CreateEventA(manual, not signalled, unnamed)",
          "keyboard.SetEventNotification(event)",
          "keyboard.Acquire"};
}

// Takes the first list by value and returns it with the second appended, so the shared tables
// below stay untouched when cases build on them.
Calls Concat(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The full sequence when version 7 is created and initialised: the pads are enumerated before the
// mouse and keyboard, which are made through CreateDeviceEx rather than CreateDevice.
const Calls VERSION_7_SET_UP = Concat(
    {"CoCreateInstance(CLSID_DirectInput, IID_IDirectInput7A)", "IDirectInput7.Initialize(0x0700)",
     "IDirectInput7.EnumDevices(4, ATTACHEDONLY)"},
    SystemDeviceCalls("IDirectInput7.CreateDeviceEx(mouse, IID_IDirectInputDevice7A)",
                      "IDirectInput7.CreateDeviceEx(keyboard, IID_IDirectInputDevice7A)"));

// Starts at the pad enumeration rather than at CoCreateInstance, because the calls in front of it
// differ between the cases that end on version 8: one has a failed version 7 creation, the other a
// version 7 object that was initialised and then released.
const Calls VERSION_8_DEVICES = Concat(
    {"IDirectInput8.EnumDevices(4, ATTACHEDONLY)"},
    SystemDeviceCalls("IDirectInput8.CreateDevice(mouse)", "IDirectInput8.CreateDevice(keyboard)"));

// The log lines after a version is obtained and initialised, shared by every case that reaches
// version 7 or 8; the last of them is the closing line the test searches for in those cases.
const Lines DEVICE_SET_UP_LOG = {
    "\tジョイパッドの初期化... ",
    "\tジョイパッドの初期化は正常に終了しました",
    "\tマウスデバイスの初期化... 初期化成功",
    "\tキーボードデバイスの初期化... 初期化成功",
    "DirectInput 関連の初期化は正常に終了しました"};

// Appends tail to a copy of head, the same as Concat but for log lines.
Lines LogWith(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// One way the version search can go: what the fake offers, which of its calls fail, and the
// version, calls and log that must result.
struct VersionCase {
  const char* name;
  // Whether the fake lets CoCreateInstance succeed for version 7 and for version 8.
  bool version7, version8;
  // Calls the fake makes fail, such as the Initialize of one version's object.
  std::vector<headless::ScriptedFailure> failures;
  int expectedVersion;  // 7, 8, or 0 for none
  Calls calls;          // from the first CoCreateInstance
  Lines log;            // from "DirectInput関係初期化処理" to the closing line
};

class DirectInputVersions : public inputtest::DirectInputTest,
                            public ::testing::WithParamInterface<VersionCase> {};

// Start-up must return 0 even when no DirectInput is kept; each case then checks the call
// sequence, the log section and the context flags before shutting the engine down.
TEST_P(DirectInputVersions, AreTriedInOrderWithTheirLog) {
  const VersionCase& c = GetParam();
  // The empty list is the pads, so pad set-up adds only the enumeration call to the expected
  // sequence.
  Offer(c.version7, c.version8, {}, c.failures);
  ASSERT_EQ(Start(), 0);
  // Compares exactly as many calls as the case lists, counted from the first CoCreateInstance, so
  // calls made after the listed ones are not part of the comparison.
  EXPECT_EQ(CallsFrom("CoCreateInstance", c.calls.size()), c.calls);
  const std::string closing =
      c.expectedVersion ? "DirectInput 関連の初期化は正常に終了しました" : "入力関連の初期化をしました";
  EXPECT_EQ(LogSection("DirectInput関係初期化処理", closing), c.log);
  // The log is as deep after the input layer as before it.
  EXPECT_EQ(IndentAfter(closing), 0);
  // noDirectInput must be set exactly when no version was kept; isDirectInput8 only means
  // something when one was, so it is checked only then.
  EXPECT_EQ(inputContext.noDirectInput, c.expectedVersion == 0);
  if (c.expectedVersion != 0) {
    EXPECT_EQ(inputContext.isDirectInput8, c.expectedVersion == 8);
  }
  // Only the object that is kept is still alive: its mouse and keyboard
  // too.
  EXPECT_EQ(headless::DirectInputCalls().liveObjects, c.expectedVersion ? 3 : 0);

  // Shutting the engine down must release the kept object with both devices, close the keyboard's
  // event and clear the context's pointer.
  ShutdownEngine();
  EXPECT_EQ(headless::DirectInputCalls().liveObjects, 0);
  EXPECT_EQ(headless::DirectInputCalls().liveEvents, 0);
  EXPECT_EQ(inputContext.directInput, nullptr);
}

// Make Initialize fail on the version 7 or the version 8 object only, so the object exists and has
// to be released before going on.
const headless::ScriptedFailure INITIALIZE_7_FAILS{"Initialize", "7"};
const headless::ScriptedFailure INITIALIZE_8_FAILS{"Initialize", "8"};

// The empty prefix leaves the case names as they are. In Version7MissingVersion8Present the
// version 7 creation fails, so nothing is released and the error code is logged; in
// Version7FailsToInitialise the created version 7 object is released before version 8 is created,
// which keeps the live count at 3. When both fail, each created object is released and no device
// calls follow.
INSTANTIATE_TEST_SUITE_P(
    , DirectInputVersions,
    ::testing::Values(
        VersionCase{"Version7Present", true, true, {}, 7, VERSION_7_SET_UP,
                    LogWith({"DirectInput関係初期化処理",
                             "\tDirectInput7 の取得中... 成功",
                             "\t\t引き続き初期化処理... 初期化成功"},
                            DEVICE_SET_UP_LOG)},
        VersionCase{"Version7MissingVersion8Present", false, true, {}, 8,
                    Concat({"CoCreateInstance(CLSID_DirectInput, IID_IDirectInput7A)",
                            "CoCreateInstance(CLSID_DirectInput8, IID_IDirectInput8A)",
                            "IDirectInput8.Initialize(0x0800)"},
                           VERSION_8_DEVICES),
                    LogWith({"DirectInput関係初期化処理",
                             "\tDirectInput7 の取得中... 取得に失敗。",
                             "\tエラーコード 0x80040154",
                             "",
                             "\tDirectInput8 の取得を試みます...成功",
                             "\t\t引き続き初期化処理... 初期化成功"},
                            DEVICE_SET_UP_LOG)},
        VersionCase{"Version7FailsToInitialise", true, true, {INITIALIZE_7_FAILS}, 8,
                    Concat({"CoCreateInstance(CLSID_DirectInput, IID_IDirectInput7A)",
                            "IDirectInput7.Initialize(0x0700)", "IDirectInput7.Release",
                            "CoCreateInstance(CLSID_DirectInput8, IID_IDirectInput8A)",
                            "IDirectInput8.Initialize(0x0800)"},
                           VERSION_8_DEVICES),
                    LogWith({"DirectInput関係初期化処理",
                             "\tDirectInput7 の取得中... 成功",
                             "\t\t引き続き初期化処理... 初期化に失敗。DirectInput8 の取得を試みます...成功",
                             "\t\t引き続き初期化処理... 初期化成功"},
                            DEVICE_SET_UP_LOG)},
        VersionCase{"Neither", false, false, {}, 0,
                    {"CoCreateInstance(CLSID_DirectInput, IID_IDirectInput7A)",
                     "CoCreateInstance(CLSID_DirectInput8, IID_IDirectInput8A)"},
                    {"DirectInput関係初期化処理",
                     "\tDirectInput7 の取得中... 取得に失敗。",
                     "\tエラーコード 0x80040154",
                     "",
                     "\tDirectInput8 の取得を試みます...取得に失敗。DirectInput を使用しません。",
                     "\tパッドの数は 0 個です",
                     "",
                     "入力関連の初期化をしました"}},
        VersionCase{"BothFailToInitialise", true, true, {INITIALIZE_7_FAILS, INITIALIZE_8_FAILS}, 0,
                    {"CoCreateInstance(CLSID_DirectInput, IID_IDirectInput7A)",
                     "IDirectInput7.Initialize(0x0700)", "IDirectInput7.Release",
                     "CoCreateInstance(CLSID_DirectInput8, IID_IDirectInput8A)",
                     "IDirectInput8.Initialize(0x0800)", "IDirectInput8.Release"},
                    {"DirectInput関係初期化処理",
                     "\tDirectInput7 の取得中... 成功",
                     "\t\t引き続き初期化処理... 初期化に失敗。DirectInput8 の取得を試みます...成功",
                     "\t\t引き続き初期化処理... 初期化に失敗。DirectInput を使用しません。",
                     "\tパッドの数は 0 個です",
                     "",
                     "入力関連の初期化をしました"}}),
    [](const ::testing::TestParamInfo<VersionCase>& param) { return std::string(param.param.name); });

// The device steps whose failure ends the program, with their messages.
struct FatalCase {
  const char* name;
  // The fake's scripted failure for one device step.
  headless::ScriptedFailure failure;
  // The line that must appear in the log, followed by CRLF, before the program ends.
  const char* message;
};

class FatalDeviceStep : public inputtest::DirectInputTest,
                        public ::testing::WithParamInterface<FatalCase> {};

// Runs in the death test's child: the exit handler writes the live object and event counts that
// EXPECT_EXIT matches, and start-up itself has to end the process with the fatal exit code. Marked
// maybe_unused because it is only called where death tests exist.
[[maybe_unused]] void StartWithDirectInput8AndFail() {
  headless::SetExitHandler(inputtest::ReportLiveObjectsAtExit);
  ChangeWindowMode(1);
  StartupEngine();
  std::exit(3);  // not reached: the set-up ends the process
}

#if GTEST_HAS_DEATH_TEST  // a child process: none under WebAssembly
TEST_P(FatalDeviceStep, ReleasesWhatWasMadeAndEndsTheProgram) {
  const FatalCase& c = GetParam();
  // Version 8 only, with one pad offered, so every failure comes after the DirectInput object and
  // the earlier steps exist; the zero counts in the exit message show all of them were released.
  Offer(false, true, {headless::ScriptedPad{}}, {c.failure});
  // The threadsafe style runs the child as a fresh run of the test binary instead of a plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Everything made so far is released before the engine shuts down.
  EXPECT_EXIT(StartWithDirectInput8AndFail(),
              ::testing::ExitedWithCode(inputtest::FATAL_EXIT_CODE),
              "live objects 0, events 0");
  // The message must stand as a whole line ending in CRLF.
  EXPECT_NE(LogContent().find(std::string(c.message) + "\r\n"), std::string::npos) << c.message;
}

// KeyboardAcquiredTwice makes Acquire fail twice, so the single retry fails as well and start-up
// ends with the same message as a failed keyboard creation.
INSTANTIATE_TEST_SUITE_P(
    , FatalDeviceStep,
    ::testing::Values(
        FatalCase{"MouseCreation", {"CreateDevice", "mouse"}, "マウスデバイスの取得に失敗しました"},
        FatalCase{"MouseDataFormat", {"SetDataFormat", "mouse"},
                  "マウスデバイスのデータ形式の設定に失敗しました"},
        FatalCase{"MouseCooperativeLevel", {"SetCooperativeLevel", "mouse"},
                  "マウスデバイスの協調レベルの設定に失敗しました"},
        FatalCase{"KeyboardCreation", {"CreateDevice", "keyboard"},
                  "キーボードデバイスの取得に失敗しました"},
        FatalCase{"KeyboardDataFormat", {"SetDataFormat", "keyboard"},
                  "キーボードデバイスのデータ形式の設定に失敗しました"},
        FatalCase{"KeyboardCooperativeLevel", {"SetCooperativeLevel", "keyboard"},
                  "キーボードデバイスの協調レベルの設定に失敗しました"},
        FatalCase{"KeyboardAcquiredTwice", {"Acquire", "keyboard", "", 2},
                  "キーボードデバイスの取得に失敗しました"}),
    [](const ::testing::TestParamInfo<FatalCase>& param) { return std::string(param.param.name); });
#endif  // GTEST_HAS_DEATH_TEST

using DirectInputKeyboard = inputtest::DirectInputTest;

TEST_F(DirectInputKeyboard, OneFailedAcquisitionIsRetried) {
  Offer(false, true, {}, {{"Acquire", "keyboard", "", 1}});
  ASSERT_EQ(Start(), 0);
  // One failed Acquire at set-up is retried once, so two calls are recorded and the keyboard ends
  // acquired.
  EXPECT_EQ(CountCalls("keyboard.Acquire"), 2);
  EXPECT_TRUE(headless::InspectDevice("keyboard").acquired);
}

TEST_F(DirectInputKeyboard, AFailedBufferSizeIsOnlyLogged) {
  // A failed buffer-size property puts a message in place of the success text, but set-up goes on
  // through to the acquisition.
  Offer(false, true, {}, {{"SetProperty", "keyboard"}});
  ASSERT_EQ(Start(), 0);
  const std::vector<std::string> texts = LogTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "キーボードデバイスの初期化... キーボードのプロパティ設定に失敗しました"),
            texts.end());
  EXPECT_TRUE(headless::InspectDevice("keyboard").acquired);
}

TEST_F(DirectInputKeyboard, AFailedEventNotificationFailsStartUp) {
  Offer(false, true, {}, {{"SetEventNotification", "keyboard"}});
  // A failed event notification is not fatal to the process: Start returns -1 and the initialising
  // flag is cleared.
  EXPECT_EQ(Start(), -1);
  EXPECT_EQ(inputContext.initialising, 0);
  // The log is back at the level it had before the input layer.
  WriteLog("next\n");
  // The line comes out as plain next, without the indentation the input layer gives its own lines.
  EXPECT_EQ(LogLines().back(), "next");
  // The layer keeps what it made until it is terminated.
  TerminateInput();
  // Both counts reaching zero shows termination also handles a layer whose set-up stopped partway.
  EXPECT_EQ(headless::DirectInputCalls().liveObjects, 0);
  EXPECT_EQ(headless::DirectInputCalls().liveEvents, 0);
}

// Before Vista the keys come from the device; the right Shift key alone
// from the system key state.
TEST_F(DirectInputKeyboard, BeforeVistaTheDeviceIsRead) {
  // Selects the pre-Vista path, on which GetDeviceState supplies the keys.
  UseWindowsXp();
  Offer(false, true);
  ASSERT_EQ(Start(), 0);
  headless::PressDeviceKey(DIK_Z, true);
  headless::PressVirtualKey('X', true);  // the system's own state is not read
  Pump();
  EXPECT_EQ(IsKeyDown(DIK_Z), 1);
  EXPECT_EQ(IsKeyDown(DIK_X), 0);

  // A right Shift from the device alone is ignored; only the virtual-key state VK_RSHIFT sets the
  // DIK_RSHIFT entry.
  headless::PressDeviceKey(DIK_RSHIFT, true);
  Pump();
  EXPECT_EQ(IsKeyDown(DIK_RSHIFT), 0);
  headless::PressVirtualKey(port::VK_RSHIFT, true);
  Pump();
  EXPECT_EQ(IsKeyDown(DIK_RSHIFT), 1);
}

TEST_F(DirectInputKeyboard, FromVistaOnTheSystemKeyStateIsRead) {
  Offer(false, true);  // the headless system is Windows 7
  ASSERT_EQ(Start(), 0);
  headless::PressDeviceKey(DIK_Z, true);
  headless::PressVirtualKey('X', true);
  Pump();
  EXPECT_EQ(IsKeyDown(DIK_Z), 0);
  EXPECT_EQ(IsKeyDown(DIK_X), 1);
  // On this path the keyboard device is never read, though it was still set up and acquired.
  EXPECT_EQ(CountCalls("keyboard.GetDeviceState"), 0);
}

// Within one millisecond only a key event makes the device be read again.
TEST_F(DirectInputKeyboard, AKeyEventForcesARefreshWithinTheMillisecond) {
  UseWindowsXp();
  Offer(false, true);
  ASSERT_EQ(Start(), 0);
  // The first pump reads the device; a further message pump within the same millisecond and with
  // no key event must not read it again.
  Pump();
  const int reads = CountCalls("keyboard.GetDeviceState");
  PumpMessages();
  EXPECT_EQ(CountCalls("keyboard.GetDeviceState"), reads);

  // A device key change signals the keyboard's event, which is what lets the next pump read again
  // inside the millisecond.
  headless::PressDeviceKey(DIK_UP, true);
  EXPECT_TRUE(headless::EventSignalled(inputContext.keyboardEvent));
  PumpMessages();
  EXPECT_EQ(CountCalls("keyboard.GetDeviceState"), reads + 1);
  EXPECT_EQ(IsKeyDown(DIK_UP), 1);
  // The event was created manual-reset, so the read has to reset it itself, or every later pump
  // would read the device again.
  EXPECT_FALSE(headless::EventSignalled(inputContext.keyboardEvent));
}

struct ReadCase {
  const char* name;
  // Failures scripted only after start-up, so the set-up itself runs without them.
  std::vector<headless::ScriptedFailure> failures;
  bool refreshed;   // the new key state arrives
  Calls calls;      // from the first read
};

class DeviceRead : public inputtest::DirectInputTest,
                   public ::testing::WithParamInterface<ReadCase> {};

TEST_P(DeviceRead, RetriesOnceAfterAcquiringAgain) {
  const ReadCase& c = GetParam();
  UseWindowsXp();
  Offer(false, true);
  ASSERT_EQ(Start(), 0);
  headless::PressDeviceKey(DIK_LEFT, true);
  Pump();
  ASSERT_EQ(IsKeyDown(DIK_LEFT), 1);

  headless::DirectInputScript script;
  // The new script keeps version 8 offered and installs the read failures for the refresh below.
  script.version8 = true;
  script.failures = c.failures;
  headless::ScriptDirectInput(script);
  // Clearing the record leaves only the refresh's calls to compare.
  headless::ClearDirectInputCalls();
  headless::PressDeviceKey(DIK_LEFT, false);
  // Moves past the millisecond, so RefreshKeyState reads the device without needing a key event.
  headless::AdvanceClockMilliseconds(1);
  EXPECT_EQ(RefreshKeyState(), c.refreshed);
  EXPECT_EQ(CallsFrom("keyboard.GetDeviceState", c.calls.size()), c.calls);
  // A failed read keeps the state it had.
  EXPECT_EQ(inputContext.deviceKeyState[DIK_LEFT] >> 7, c.refreshed ? 0 : 1);
}

// DIERR_INPUTLOST on the first read makes the code acquire and read once more; a failed Acquire
// skips the second read, and two lost reads stop after the second, so there is never a third.
INSTANTIATE_TEST_SUITE_P(
    , DeviceRead,
    ::testing::Values(
        ReadCase{"FirstReadWorks", {}, true, {"keyboard.GetDeviceState(256)"}},
        ReadCase{"SecondReadWorks",
                 {{"GetDeviceState", "keyboard", "", 1, port::DIERR_INPUTLOST}},
                 true,
                 {"keyboard.GetDeviceState(256)", "keyboard.Acquire", "keyboard.GetDeviceState(256)"}},
        ReadCase{"AcquisitionFails",
                 {{"GetDeviceState", "keyboard", "", 1, port::DIERR_INPUTLOST},
                  {"Acquire", "keyboard", "", 1, port::DIERR_OTHERAPPHASPRIO}},
                 false,
                 {"keyboard.GetDeviceState(256)", "keyboard.Acquire"}},
        ReadCase{"BothReadsFail",
                 {{"GetDeviceState", "keyboard", "", 2, port::DIERR_INPUTLOST}},
                 false,
                 {"keyboard.GetDeviceState(256)", "keyboard.Acquire", "keyboard.GetDeviceState(256)"}}),
    [](const ::testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

// Another program took the keyboard while the window was inactive: the
// activation acquires it again, without touching its cooperative level.
TEST_F(DirectInputKeyboard, ActivationAcquiresTheKeyboardAgain) {
  Offer(false, true);
  ASSERT_EQ(Start(), 0);
  headless::ClearDirectInputCalls();
  // Deactivation, then the fake dropping every acquisition as another program would, then
  // activation.
  Deactivate();
  headless::UnacquireAllDevices();
  Activate();
  EXPECT_TRUE(headless::InspectDevice("keyboard").acquired);
  EXPECT_EQ(CountCalls("keyboard.SetCooperativeLevel"), 0);
  // From the first keyboard call on come two Unacquire and Acquire pairs, and SetCooperativeLevel
  // is not called again.
  EXPECT_EQ(CallsFrom("keyboard", 4),
            (Calls{"keyboard.Unacquire", "keyboard.Acquire", "keyboard.Unacquire", "keyboard.Acquire"}));
}

TEST_F(DirectInputKeyboard, ShutDownReleasesInOrder) {
  Offer(false, true);
  ASSERT_EQ(Start(), 0);
  headless::ClearDirectInputCalls();
  EXPECT_EQ(TerminateInput(), 0);
  // The keyboard goes first and its event handle is closed only after the device is released, then
  // the mouse, and the DirectInput object last, after every device it made.
  EXPECT_EQ(AllCalls(), (Calls{"keyboard.Unacquire", "keyboard.Release", "CloseHandle(event)",
                               "mouse.Unacquire", "mouse.Release", "IDirectInput8.Release"}));
  const std::vector<std::string> texts = LogTexts();
  EXPECT_EQ(texts.back(), "DirectInput 関連の終了処理... 完了");
  EXPECT_EQ(inputContext.directInput, nullptr);
  // Termination clears the pointer but does not set noDirectInput.
  EXPECT_EQ(inputContext.noDirectInput, 0);
}

// The device rebuild after a lost display terminates and initialises the
// layer again: the same version is obtained again.
TEST_F(DirectInputKeyboard, ARebuildObtainsDirectInputAgain) {
  // Only version 7 is offered, so initialising again has to obtain version 7 again: two Initialize
  // calls, and the object with both devices live once more.
  Offer(true, false);
  ASSERT_EQ(Start(), 0);
  TerminateInput();
  EXPECT_EQ(InitializeInput(), 0);
  EXPECT_EQ(CountCalls("IDirectInput7.Initialize"), 2);
  EXPECT_EQ(headless::DirectInputCalls().liveObjects, 3);
}

}  // namespace
