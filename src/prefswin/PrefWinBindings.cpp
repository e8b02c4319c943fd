// The control-to-setting table of the preferences window.
#include "prefswin/PrefWinBindings.h"

#include "prefswin/PrefWinRules.h"

namespace PrefWinLayout {

namespace {

// Pairs window controls with preference fields in one shared table and turns what a control yields
// into the value to store. bind takes an accessor that returns a reference to a field, deduces the
// field's type T from it, and wraps it in a getter and a setter working on QVariant. makeBindings
// lists the rows, and their sequence matters because the callers walk them in order. storedValue
// shapes a control's value by the row's access, rule and type, and the row's set converts the
// result to T on assignment.
template <typename F>
Binding bind(Name control, qint8 index, Access access, Rule rule, const char* field, F member) {
  using T = std::remove_reference_t<decltype(member(std::declval<PreferClass&>()))>;
  // The accessor takes a non-const reference so that one lambda can serve reading and writing; the
  // getter casts const away but only copies the value out.
  return Binding{control, index, access, rule, field, QMetaType::fromType<T>().id(),
                 [member](const PreferClass& p) { return QVariant::fromValue(member(const_cast<PreferClass&>(p))); },
                 [member](PreferClass& p, const QVariant& v) { member(p) = v.value<T>(); }};
}

// The parentheses around the member matter: with them decltype(auto) yields a reference to the
// field, without them a copy, and the setter could not reach the preferences.
#define KW_FIELD(expr) [](PreferClass& p) -> decltype(auto) { return (p.expr); }

std::vector<Binding> makeBindings() {
  std::vector<Binding> b;
  // The index is captured by value because the accessor lives on in the table after the loop
  // variable is gone.
  for (qint8 i = 0; i < 5; ++i)
    b.push_back(bind(Name::UserEF, i, Access::Text, Rule::AsIs, "mUserCmd",
                     [i](PreferClass& p) -> QString& { return p.mUserCmd[std::size_t(i)]; }));
  for (qint8 i = 0; i < 3; ++i)
    b.push_back(bind(Name::FontSizePU, i, Access::RowText, Rule::AsIs, "mFontSize",
                     [i](PreferClass& p) -> QString& { return p.mFontSize[std::size_t(i)]; }));
  b.push_back(bind(Name::MainOSPM, -1, Access::Row, Rule::GlyphRefresh, "mMainOS", KW_FIELD(mMainOS)));
  b.push_back(bind(Name::BackColorPM, -1, Access::Row, Rule::KeepWithoutRow, "mEditorBlackBack", KW_FIELD(mEditorBlackBack)));
  b.push_back(bind(Name::UseSyntaxColorCB, -1, Access::Ticked, Rule::AsIs, "mEditorSyntaxColor", KW_FIELD(mEditorSyntaxColor)));
  // With this rule a text of "0" stores 1, while the AsIs number row for MjUdpRemotePortEF stores
  // 0 for the same text.
  b.push_back(bind(Name::KeyBufferCB, -1, Access::Number, Rule::AtLeastOne, "mKeyBuffer", KW_FIELD(mKeyBuffer)));
  b.push_back(bind(Name::sudopwd, -1, Access::Text, Rule::AsIs, "mRootPwd", KW_FIELD(mRootPwd)));
  b.push_back(bind(Name::UseLabelCB, -1, Access::Ticked, Rule::AsIs, "mUseNumOrLabel", KW_FIELD(mUseNumOrLabel)));
  b.push_back(bind(Name::BASisTextCB, -1, Access::Ticked, Rule::AsIs, "mBASisText", KW_FIELD(mBASisText)));
  b.push_back(bind(Name::esptoolpyEF, -1, Access::Text, Rule::AsIs, "mEspToolPy", KW_FIELD(mEspToolPy)));
  b.push_back(bind(Name::ovapkeymapPM, -1, Access::Row, Rule::KeepWithoutRow, "mOVApKeyMap", KW_FIELD(mOVApKeyMap)));
  b.push_back(bind(Name::ovapcharmapPM, -1, Access::Row, Rule::KeepWithoutRow, "mOVApCharMap", KW_FIELD(mOVApCharMap)));
  b.push_back(bind(Name::ProxyAddressEF, -1, Access::Text, Rule::AsIs, "mProxyAddress", KW_FIELD(mProxyAddress)));
  b.push_back(bind(Name::ProxyPortEF, -1, Access::Text, Rule::AsIs, "mProxyPort", KW_FIELD(mProxyPort)));
  b.push_back(bind(Name::BitsPM, -1, Access::Row, Rule::KeepWithoutRow, "mSerialBits", KW_FIELD(mSerialBits)));
  b.push_back(bind(Name::ParityPM, -1, Access::Row, Rule::KeepWithoutRow, "mSerialParity", KW_FIELD(mSerialParity)));
  b.push_back(bind(Name::StopPM, -1, Access::Row, Rule::KeepWithoutRow, "mSerialStop", KW_FIELD(mSerialStop)));
  b.push_back(bind(Name::DtrCB, -1, Access::Ticked, Rule::AsIs, "mSerialDTR", KW_FIELD(mSerialDTR)));
  b.push_back(bind(Name::RtsCB, -1, Access::Ticked, Rule::AsIs, "mSerialRTS", KW_FIELD(mSerialRTS)));
  b.push_back(bind(Name::MjUdpRemoteIPEF, -1, Access::Text, Rule::AsIs, "mMjUdpRemoteIP", KW_FIELD(mMjUdpRemoteIP)));
  b.push_back(bind(Name::MjUdpRemotePortEF, -1, Access::Number, Rule::AsIs, "mMjUdpRemotePort", KW_FIELD(mMjUdpRemotePort)));
  return b;
}

#undef KW_FIELD

}  // namespace

const std::vector<Binding>& bindings() {
  // Built on the first call and kept until the program ends, so references to the table and its
  // rows stay valid.
  static const std::vector<Binding> table = makeBindings();
  return table;
}

QVariant storedValue(const Binding& b, const QVariant& value) {
  switch (b.access) {
    case Access::Number: {
      const QString text = value.toString();
      return QVariant::fromValue(b.rule == Rule::AtLeastOne ? PrefWinRules::blockSize(text) : PrefWinRules::leadingInteger(text));
    }
    // Row -1 passes through as -1: KeepWithoutRow is not applied here, so the caller has to check
    // it before storing.
    case Access::Row: return QVariant::fromValue(qint64(value.toInt()));
    case Access::Ticked: {
      // A tick goes into a Boolean setting as itself and into a number setting as 1 or 0.
      if (b.type == QMetaType::Bool) return value.toBool();
      // A number field gets a qint64 here, so a ticked box arrives at the row's set as 1 and not
      // as true.
      return QVariant::fromValue(qint64(value.toBool() ? 1 : 0));
    }
    case Access::Text:
    case Access::RowText: break;
  }
  return value.toString();
}

}  // namespace PrefWinLayout
