// The pickers in a Tovrik editor: a click in the code view opens the real chain, the chosen
// command enters the program, and backing out anywhere leaves all three views as they were.
#include "PickerTestUtil.h"

#include "tile/TileViewsFixture.h"

#include "tile/TilePickerPort.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {

const QString kLed = QStringLiteral("0100010000000000");

class PickerEditorTest : public termtest::TermTest {
protected:
  void SetUp() override {
    TermTest::SetUp();
    tiletest::setUpTiles();
    mPrevious = kw::setTilePickers(&TilePickerPort::instance());
    editor = new EditWin(3);
    editor->show();
    editor->ChangeTovDataType(0);
    editor->ListEF->setPlainText(QStringLiteral("10 LED 1\n"));
    editor->CheckDataTimer_Action();
    editor->ChangeTovDataType(1);
  }
  void TearDown() override {
    tiletest::dispose(editor);
    kw::setTilePickers(mPrevious);
    tiletest::tearDownTiles();
    TermTest::TearDown();
  }

  struct Views {
    QString hex, code, basic;
    bool operator==(const Views&) const = default;
  };
  Views views() const {
    return {editor->QHexEF()->toPlainText(), editor->QPrgEF()->toPlainText(), editor->ListEF->toPlainText()};
  }
  // A real click below the last line of the code view.
  void clickBelow() {
    QPlainTextEdit* view = editor->QPrgEF();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, view->viewport()->height() - 2));
  }

  QPointer<EditWin> editor;

private:
  kw::TilePickers* mPrevious = nullptr;
};

pickertest::ModalScript::Step waitRow() {
  return [](QWidget* w) {
    QListWidget* lb = pickertest::listOf(w);
    for (int i = 0; i < lb->count(); ++i)
      if (lb->item(i)->data(Qt::UserRole).toString() == QLatin1String("WAIT")) return pickertest::clickRow(w, i);
  };
}

}  // namespace

TEST_F(PickerEditorTest, SpellWaitOneSecondIsAppended) {
  ASSERT_EQ(editor->QHexEF()->toPlainText().left(16), kLed);
  pickertest::ModalScript script({pickertest::pressReturn(), waitRow(), pickertest::takeRow(1)});
  clickBelow();
  EXPECT_EQ(script.stepsLeft(), 0);
  // A line of its own after the program's last, which keeps its text; the image is the text's.
  EXPECT_EQ(editor->ListEF->toPlainText(), QStringLiteral("10 LED 1\n11 WAIT1000,1000\n"));
  EXPECT_EQ(editor->QHexEF()->toPlainText(), tiletest::image(kLed + QStringLiteral("0400E80300000000")));
}

TEST_F(PickerEditorTest, EscapeAtAnyDepthChangesNoView) {
  const Views before = views();
  // SPELL, WAIT, NUMBER: Escape in the Spell-or-Item, command, WAIT and number pickers.
  std::vector<pickertest::ModalScript::Step> path = {pickertest::pressReturn(), waitRow(), pickertest::takeRow(3)};
  for (std::size_t depth = 0; depth <= path.size(); ++depth) {
    SCOPED_TRACE(depth);
    std::vector<pickertest::ModalScript::Step> steps(path.begin(), path.begin() + std::ptrdiff_t(depth));
    steps.push_back(pickertest::pressEscape());
    pickertest::ModalScript script(steps);
    clickBelow();
    EXPECT_EQ(script.stepsLeft(), 0);
    EXPECT_EQ(script.leftOpen(), 0);
    EXPECT_TRUE(views() == before);
  }
}
