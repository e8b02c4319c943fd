// The windows' pictures on a virtual X display, bare and under a window manager: each row's test
// program runs its picture tests there, with the desktop's own platform plugin, and every window
// they show goes through the layout check again.
#include "support/ScreenshotRun.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ShotRun {
  const char* program;  // test_<program>
  const char* filter;   // its picture tests
};

void PrintTo(const ShotRun& run, std::ostream* out) { *out << run.program; }

const ShotRun kRuns[] = {
    {"window_shots", "AllWindows/WindowShots.*"},
    {"about", "ShellTest.TheAboutBoxShowsEveryCaptionWhole"},
    {"toolwin", "ToolWinTest.EveryCaptionAndMenuShowsWhole"},
    {"qtservices", "QtPlatformServices.AFolderDialogsLongPromptHasItsOwnLine"},
    {"terminal_window", "WindowTest.Screenshot"},
    {"monitor_palette", "PaletteWindow.Screenshots"},
    {"panels_sidepanel", "SidePanel.ScreenshotsOfEveryPage"},
    {"tile_picker_shots", "PickerShots.*"},
    {"transfer_windows", "ScreensTest.*"},
    {"firmware_isp", "IspTest.PicturedWithEveryCaptionWhole"},
    {"firmware_esp", "EspTest.PicturedWithEveryCaptionWhole"},
    {"graphicsboard_assistant", "AssistantWindow.Screenshots"},
};

class WindowShotsOnX : public testing::TestWithParam<ShotRun> {};

TEST_P(WindowShotsOnX, PicturesOnAVirtualDisplay) {
  const QString skip = kwtest::runScreenshotChild(QString::fromLatin1(GetParam().filter), {},
                                                  kwtest::testProgram(QString::fromLatin1(GetParam().program)));
  if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowShotsOnX, testing::ValuesIn(kRuns),
                         [](const auto& run) { return std::string(run.param.program); });

}  // namespace
