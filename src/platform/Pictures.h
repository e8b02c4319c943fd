// The application's pictures: menu and button icons, the about-box pictures and the graphics
// board's sheets, each reached through its own accessor named after it.
//
// An accessor loads its picture by its resource name on the first call that succeeds and hands
// the same shared image to every later call (same cacheKey); while a load fails it returns a
// null image and tries again next time. Nothing is read before it is asked for. The pictures
// are drawn by resources/make_pictures.py at build time.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// Accessor name, resource name. One row per picture.
#define KW_PICTURES(X)                                                          \
  X(_x_pcspriite, "pcspriite.png")                                              \
  X(_x_USB, "1325038313_USB.png")                                               \
  X(_x_disc, "1324959982_disc.png")                                             \
  X(_x_AppIcon128, "AppIcon128.png")                                            \
  X(_x_USBgreen, "1325038343_USB green.png")                                    \
  X(_x_download, "1324960188_download.png")                                     \
  X(_x_upload, "1324960230_upload.png")                                         \
  X(_x_OpenFilesmall, "OpenFile-small.png")                                     \
  X(_x_cmd_NewFileType, "cmd_NewFileType.png")                                  \
  X(_x_LanguageReferencesmall, "LanguageReference-small.png")                   \
  X(_x_BuildSettingssmall, "BuildSettings-small.png")                           \
  X(_x_OV, "OV.png")                                                            \
  X(_x_logo, "logo.png")                                                        \
  X(_x_AppIcon16, "AppIcon16.png")                                              \
  X(_x_LocationIcon, "LocationIcon.png")                                        \
  X(_x_ctlSerial, "ctl-Serial.png")                                             \
  X(_x_BuildAppsmall, "BuildApp-small.png")                                     \
  X(_x_Cutsmall, "Cut-small.png")                                               \
  X(_x_Deletesmall, "Delete-small.png")                                         \
  X(_x_Copysmall, "Copy-small.png")                                             \
  X(_x_Pastesmall, "Paste-small.png")                                           \
  X(_x_Printsmall, "Print-small.png")                                           \
  X(_x_empty16, "empty16.png")                                                  \
  X(_x_PageSource16, "PageSource16.png")                                        \
  X(_x_DatabaseQuery16, "DatabaseQuery16.png")                                  \
  X(_x_Folder16, "Folder16.png")                                                \
  X(_x_OVFile16, "OVFile16.png")                                                \
  X(_x_EEPROM2, "EEPROM2.png")                                                  \
  X(_x_OVup, "OVup.png")                                                        \
  X(_x_bin2poke16, "bin2poke16.png")                                            \
  X(_x_Console16, "Console16.png")                                              \
  X(_x_Undosmall, "Undo-small.png")                                             \
  X(_x_lowercase, "lowercase.png")                                              \
  X(_x_Uppercase, "Uppercase.png")                                              \
  X(_x_LINK, "LINK.png")                                                        \
  X(_x_UNLINK, "UNLINK.png")                                                    \
  X(_x_pcimage, "pcimage.png")                                                  \
  X(_x_pcpallete, "pcpallete.png")                                              \
  X(_x_pcicon, "pcicon.png")                                                    \
  X(_x_ESPTool16, "ESPTool.png")                                                \
  X(_x_AQM0802, "AQM0802.png")                                                  \
  X(_x_PCG, "PCG.png")                                                          \
  X(_x_bync2, "by-nc2.png")                                                     \
  X(_x_by2, "by2.png")                                                          \
  X(_x_razivozi16, "razivozi16.png")                                            \
  X(_x_VuzazaRez, "VuzazaRez")                                                  \
  X(_x_FenCap, "FenCap")                                                        \
  X(_x_SpotlightQuery16, "SpotlightQuery16")                                    \
  X(_x_microbit, "microbit")                                                    \
  X(_x_TovSord, "TovSord")                                                      \
  X(_x_BottomBarMessagesNormal32, "BottomBarMessagesNormal32")                  \
  X(_x_BottomBarMessagesSelected32, "BottomBarMessagesSelected32")              \
  X(_x_RefreshSearch, "RefreshSearch")

namespace kw {

#define KW_PICTURE_DECLARE(accessor, resource) QImage accessor();
KW_PICTURES(KW_PICTURE_DECLARE)
#undef KW_PICTURE_DECLARE

inline constexpr int kPictureCount = 53;

namespace pictures {
// Loads a picture of the application's resources by its exact resource name; a null image when
// there is none. Uncached: the accessors above are the cached way in.
QImage load(const QString& resourceName);
// An icon showing image (an empty icon for a null image).
QIcon icon(const QImage& image);
}  // namespace pictures

}  // namespace kw
