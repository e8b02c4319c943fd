// Link names and addresses the user typed (the preferences' link table) as the windows show and
// open them.
#pragma once

#include <QString>

namespace kw {

// text as a caption of a button, menu item or label: every "&" doubled, so "Tom & Jerry" shows
// as written instead of turning the "&" into a keyboard mnemonic.
QString literalCaption(const QString& text);

// Opens an address the user typed in the browser: "www.example.org" counts as a web address, and
// only web (http, https) and mail (mailto) addresses are opened. Anything else (a local path, a
// file or script address) is not opened and one message names it. An empty address does
// nothing. True when the address went to the browser.
bool openUserLink(const QString& address);

}  // namespace kw
