// The layout rows of the preferences window against the rules of its control directory: names,
// kinds, places, creation orders, keyboard orders and the geometry of the pages.
#include "prefswin/PrefWinLayout.h"

#include <QHash>
#include <QRect>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace PrefWinLayout;

// The kind a control's name promises.
Kind kindFromName(const QString& n) {
  // The order of the rules matters. Whole names that break a suffix rule are settled first:
  // KeyBufferCB would otherwise reach the CB rule further down and be taken for a check box.
  if (n == QLatin1String("KeyBufferCB")) return Kind::ComboBox;
  if (n == QLatin1String("olb") || n == QLatin1String("dlb") || n == QLatin1String("aiProfileLB")) return Kind::Listbox;
  if (n == QLatin1String("ppp")) return Kind::PagePanel;
  if (n == QLatin1String("CharCV")) return Kind::Canvas;
  if (n == QLatin1String("ProgBar")) return Kind::ProgressWheel;
  // These rules come before the suffix rules for fields and buttons. aiHintLB needs its full name
  // here because, although it ends like aiProfileLB, it is a label and not a list.
  if (n.startsWith(QLatin1String("Label")) || n.startsWith(QLatin1String("aiLbl")) || n.endsWith(QLatin1String("LV")) ||
      n.endsWith(QLatin1String("Lv")) || n == QLatin1String("StaticText3") || n == QLatin1String("aiHintLB"))
    return Kind::Label;
  if (n.endsWith(QLatin1String("EF")) || n == QLatin1String("sudopwd")) return Kind::TextField;
  if (n.endsWith(QLatin1String("Btn")) || n.endsWith(QLatin1String("PB")) || n == QLatin1String("OK") ||
      n.startsWith(QLatin1String("PushButton")))
    return Kind::PushButton;
  if (n.endsWith(QLatin1String("PM")) || n.endsWith(QLatin1String("PU"))) return Kind::PopupMenu;
  if (n.endsWith(QLatin1String("CB"))) return Kind::CheckBox;
  // A name that no rule covers records a failure but doesn't stop the test. Label is only a filler
  // to return, so the tallies per kind may then be off as well; look at this message first.
  ADD_FAILURE() << "no kind for " << n.toStdString();
  return Kind::Label;
}

QString nameOf(const ControlRow& r) { return QString::fromLatin1(info(r.name).text); }

// The directory is checked by name, so a set counts once however many members it has. Both tallies
// must add up to the 143 names. A new control therefore changes kNameCount, one entry in the kinds
// and one in the places.
TEST(PrefWinNames, KindsFollowTheNamesAndCountsMatch) {
  std::map<Kind, int> perKind;
  std::map<int, int> perPlace;
  int sets = 0;
  for (const NameInfo& n : kNames) {
    SCOPED_TRACE(n.text);
    EXPECT_EQ(n.kind, kindFromName(QString::fromLatin1(n.text)));
    ++perKind[n.kind];
    ++perPlace[n.place];
    // isSet is added as 0 or 1, which makes this the number of names that stand for several
    // controls.
    sets += n.isSet;
  }
  EXPECT_EQ(kNameCount, 143u);
  EXPECT_EQ(sets, 7);
  const std::map<Kind, int> expectedKinds{{Kind::Label, 69},    {Kind::PushButton, 25}, {Kind::TextField, 24},
                                          {Kind::PopupMenu, 12}, {Kind::CheckBox, 6},    {Kind::Listbox, 3},
                                          {Kind::ComboBox, 1},  {Kind::PagePanel, 1},   {Kind::Canvas, 1},
                                          {Kind::ProgressWheel, 1}};
  EXPECT_EQ(perKind, expectedKinds);
  const std::map<int, int> expectedPlaces{{kOnWindow, 12}, {0, 20}, {1, 15}, {2, 24}, {3, 22}, {4, 9}, {5, 25}, {6, 16}};
  EXPECT_EQ(perPlace, expectedPlaces);
}

// Rows and names are tied by arithmetic: the seven sets have 7 + 5 + 6 + 6 + 3 + 3 + 12 = 42
// members, so 143 names - 7 sets + 42 members = 178 rows.
TEST(PrefWinLayout, RowsMatchTheDirectoryAndNamesFirstAppearInAccessorOrder) {
  const auto rows = allRows();
  ASSERT_EQ(rows.size(), 178u);
  QStringList firstSeen;
  QSet<QString> members;
  std::map<Name, int> perSet;
  for (const ControlRow& r : rows) {
    const QString name = nameOf(r);
    SCOPED_TRACE(name.toStdString() + "(" + std::to_string(r.index) + ")");
    EXPECT_EQ(r.kind, info(r.name).kind);
    EXPECT_EQ(r.page, info(r.name).place);
    // Index -1 marks a control that stands alone; members of a set count from 0. A row with an
    // index under a single name, or a set's row without one, fails here.
    EXPECT_EQ(r.index >= 0, info(r.name).isSet);
    // The -1 of single controls stays in the key, giving "PushButton2-1" beside "FncLV6", so
    // digits that end a name can't run into an index.
    const QString key = name + QString::number(r.index);
    EXPECT_FALSE(members.contains(key)) << "made twice";
    members.insert(key);
    if (!firstSeen.contains(name)) firstSeen << name;
    if (r.index >= 0) ++perSet[r.name];
  }
  QStringList accessorOrder;
  for (const NameInfo& n : kNames) accessorOrder << QString::fromLatin1(n.text);
  // A set takes its position from whichever member is created first. Moving a row so that its name
  // first appears earlier or later therefore requires moving the name in kNames too.
  EXPECT_EQ(firstSeen, accessorOrder);
  const std::map<Name, int> setSizes{{Name::FncLV, 7},      {Name::UserEF, 5}, {Name::BasicBtn, 6}, {Name::BasicEF, 6},
                                     {Name::FontSizePU, 3}, {Name::FontPM, 3}, {Name::SyntaxEF, 12}};
  EXPECT_EQ(perSet, setSizes);
}

// The members of a set in the order the steps create them.
std::vector<int> creationOrder(Name set) {
  // The result relies on allRows() listing rows in creation order; nothing is sorted here, so the
  // indexes come out as the rows stand.
  std::vector<int> order;
  for (const ControlRow& r : allRows())
    if (r.name == set) order.push_back(r.index);
  return order;
}

TEST(PrefWinLayout, SetMembersAreCreatedInTheirOrderAndStep) {
  // Creation order is not index order. UserEF is made from 4 down to 0, and SyntaxEF starts with 5
  // and ends with 3, so code must not take a member's position among the rows for its index.
  EXPECT_EQ(creationOrder(Name::UserEF), (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_EQ(creationOrder(Name::FontSizePU), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(creationOrder(Name::SyntaxEF), (std::vector<int>{5, 4, 0, 1, 6, 8, 9, 10, 11, 7, 2, 3}));
  EXPECT_EQ(creationOrder(Name::FncLV), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(creationOrder(Name::BasicBtn), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Each member caption label follows its field.
  const auto s0 = step(0);
  for (std::size_t i = 0; i < s0.size(); ++i)
    if (s0[i].name == Name::UserEF) {
      // The label number is the member's index plus 2: UserEF 4 is followed by Label6 and UserEF 0
      // by Label2, whose caption is "User1:".
      EXPECT_EQ(nameOf(s0[i + 1]), QStringLiteral("Label%1").arg(s0[i].index + 2));
    }
  struct Where {
    Name set;
    qint8 index;
    int step;
  };
  // Members of one set can belong to different steps: BasicBtn 0 is made in step 0, BasicBtn 2 in
  // step 3 and BasicBtn 5 in step 4. Steps count from 0.
  const Where where[] = {{Name::FncLV, 1, 0},      {Name::BasicBtn, 0, 0},   {Name::BasicEF, 0, 0}, {Name::FontSizePU, 2, 1},
                         {Name::FontPM, 0, 1},     {Name::SyntaxEF, 0, 1},   {Name::SyntaxEF, 3, 2}, {Name::BasicBtn, 2, 3},
                         {Name::FontPM, 2, 4},     {Name::BasicBtn, 5, 4},   {Name::FncLV, 2, 5},    {Name::FncLV, 6, 5}};
  for (const Where& w : where)
    for (const ControlRow& r : allRows())
      if (r.name == w.set && r.index == w.index) {
        // The index is a qint8, which a stream would print as a character; the cast makes the
        // message show a number.
        EXPECT_EQ(stepOf(r), w.step) << info(w.set).text << int(w.index);
      }
}

QStringList names(std::span<const ControlRow> rows) {
  QStringList out;
  for (const ControlRow& r : rows) out << (r.index >= 0 ? QStringLiteral("%1 %2").arg(nameOf(r)).arg(r.index) : nameOf(r));
  return out;
}

TEST(PrefWinLayout, TheLastTwoStepsCreateTheirSequences) {
  // The pairs are not uniform: BasicBtn 3 comes before BasicEF 3, while BasicEF 4 and 5 come
  // before their buttons. The whole sequence is compared, so swapping two neighbours fails.
  const QString fifth =
      QStringLiteral("FontPCGPM,Label55,Label56,Label58,MainOSPM,FontPM 1,Label59,dlb,FontPM 2,Label57,BasicBtn 3,BasicEF 3,"
                     "BasicEF 4,BasicBtn 4,BasicEF 5,BasicBtn 5,Label60,esptoolBtn,esptoolEF,RtsCB,Label61,Label62,"
                     "MjUdpRemoteIPEF,Label63,MjUdpRemotePortEF,Label25,Label64,Stm32FlashBtn,Stm32FlashEF,aiProfileLB");
  const QString sixth =
      QStringLiteral("aiAddBtn,aiDelBtn,aiLbl1,aiNameEF,aiLbl2,aiTypePM,aiLbl3,aiEndpointEF,aiLbl4,aiModelEF,aiModelDocBtn,"
                     "aiLbl5,aiKeyEF,aiShowKeyCB,aiHintLB,FncLV 2,FncLV 3,FncLV 4,FncLV 5,FncLV 6,ChrVerPM,PushButton3,"
                     "PythonEF,pythonBtn,pythonLV,esptoolpyEF,Label47,Label10");
  EXPECT_EQ(names(step(4)).join(QLatin1Char(',')), fifth);
  EXPECT_EQ(names(step(5)).join(QLatin1Char(',')), sixth);
}

TEST(PrefWinLayout, PageControlsLieOnThePanelAndFocusOrderNumbersFollowCreation) {
  // Rows give positions in window coordinates even for controls on a page, so the panel's
  // rectangle starts at kPanelTop and not at 0.
  const QRect panel(0, kPanelTop, kWindowWidth, kPanelHeight);
  std::map<int, std::pair<int, QString>> lastOrder;  // per parent: highest order so far
  for (const ControlRow& r : allRows()) {
    const QString name = nameOf(r) + QString::number(r.index);
    SCOPED_TRACE(name.toStdString());
    const QRect rect(r.left, r.top, r.width, r.height);
    // Controls placed directly on the window are exempt: the tab labels lie above the panel, and
    // OK and Cancel below it.
    if (r.page != kOnWindow) {
      EXPECT_TRUE(panel.contains(rect)) << r.left << "," << r.top;
    }
    // Labels never take focus; the model-list button is the one place set by hand.
    if (r.order < 0 || r.kind == Kind::Label || r.name == Name::aiModelDocBtn) continue;
    // try_emplace starts a parent at -1, so that order 0 passes, and leaves an existing entry
    // alone. The bindings refer into the map, so assigning to them updates the highest order for
    // that parent.
    auto& [order, by] = lastOrder.try_emplace(r.page, -1, QString()).first->second;
    EXPECT_GT(r.order, order) << "after " << by.toStdString();
    order = r.order;
    by = name;
  }
}

TEST(PrefWinLayout, ValuesTypedFromTheLayout) {
  struct Case {
    Name name;
    int index;
    QRect rect;
    const char* caption;
  };
  // These values are repeated by hand so that a wrong number in a row can't confirm itself. A null
  // caption means it isn't compared, whereas "" requires an empty one, as for Label10.
  const Case cases[] = {
      {Name::Label2, -1, {15, 62, 42, 20}, "User1:"},
      {Name::OK, -1, {387, 403, 80, 20}, "OK"},
      {Name::PushButton2, -1, {292, 403, 80, 20}, "Cancel"},
      {Name::FncLV, 6, {434, 5, 40, 20}, "AI"},
      {Name::FncLV, 2, {382, 5, 45, 20}, "Other"},
      {Name::SyntaxEF, 11, {373, 364, 80, 16}, "Ope."},
      {Name::SyntaxEF, 7, {375, 342, 80, 16}, "Array"},
      {Name::FontSizePU, 0, {154, 192, 60, 20}, nullptr},
      {Name::ChrVerPM, -1, {387, -153, 80, 20}, nullptr},
      {Name::Label10, -1, {-37, -47, 445, 20}, ""},
      {Name::esptoolpyEF, -1, {141, -120, 327, 22}, "/usr/local/bin/esptool.py"},
      {Name::Label48, -1, {130, 334, 61, 20}, "Keymap\uFF1A"},
      {Name::MjUdpRemoteIPEF, -1, {209, 290, 100, 22}, "192.168.20.1"},
      {Name::dlb, -1, {10, 262, 460, 121}, nullptr},
      {Name::aiKeyEF, -1, {260, 194, 145, 22}, nullptr},
      {Name::ProgBar, -1, {210, 100, 16, 16}, nullptr},
      {Name::CharCV, -1, {264, 94, 128, 128}, nullptr},
      {Name::Label38, -1, {176, 203, 255, 20}, "(About Orvane_bin2poke...)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(info(c.name).text) + std::to_string(c.index));
    const ControlRow* found = nullptr;
    for (const ControlRow& r : allRows())
      if (r.name == c.name && r.index == c.index) found = &r;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(QRect(found->left, found->top, found->width, found->height), c.rect);
    if (c.caption != nullptr) {
      EXPECT_EQ(found->caption.text(), QString::fromUtf8(c.caption));
    }
  }
}

TEST(PrefWinLayout, EveryRoutedControlExistsAndHandlersAreNamedAfterIt) {
  QSet<QString> handlers;
  for (const Wiring& w : kWiring) {
    const QString h = QString::fromLatin1(w.handlerName);
    // The underscore is part of the prefix, so a handler called Label38_MouseMove would not pass
    // as belonging to Label3.
    EXPECT_TRUE(h.startsWith(QString::fromLatin1(info(w.control).text) + QLatin1Char('_'))) << w.handlerName;
    EXPECT_FALSE(handlers.contains(h)) << w.handlerName;
    handlers.insert(h);
    bool made = false;
    // One row is enough, since an entry in kWiring names a whole set and not a member:
    // BasicBtn_Action serves all six buttons.
    for (const ControlRow& r : allRows()) made = made || r.name == w.control;
    EXPECT_TRUE(made) << w.handlerName;
  }
  // The loop above can't notice an entry that is gone from kWiring, so a sample of handlers is
  // also named by hand.
  for (const char* h : {"FncLV_MouseDown", "OK_Action", "BasicBtn_Action", "dlb_CellBackgroundPaint", "aiTypePM_Change",
                        "Label38_MouseMove", "SyntaxEF_MouseDown", "aiNameEF_TextChange", "PythonEF_Open"})
    EXPECT_TRUE(handlers.contains(QString::fromLatin1(h))) << h;
}

TEST(PrefWinLayout, TheAiHintNamesTheOllamaDefaultEndpoint) {
  const QStringList lines = aiHintText().split(QLatin1Char('\n'));
  // The count is asserted first because the lines are then read by position.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("・Gemini / Claude: API Keyを入力"));
  EXPECT_EQ(lines[1], QStringLiteral("・Ollama: http://localhost:11434/v1/chat/completions (Key不要)"));
  EXPECT_EQ(lines[2], QStringLiteral("・OpenAI互換: OpenAI, Groq, OpenRouter, xAI, DeepSeek等"));
}

}  // namespace
