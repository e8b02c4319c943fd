// The files the converter reads and writes, as its dialogs name them: what each file is, then
// its type's extensions.
#pragma once

#include <QString>

namespace FileTypes1 {
struct FileType;
}

namespace handasm {

inline constexpr const char* kHandAssemblyKind = "Hand assembly source";
inline constexpr const char* kCSourceKind = "C source";
inline constexpr const char* kBasicKind = "BASIC program";

// A dialog filter: the kind, then the type's extensions with the given one first (a save
// dialog adds the first extension to a name typed without one).
QString dialogFilter(const char* kind, const QString& firstExtension, const FileTypes1::FileType& type);

// The Open dialog's filters for a source: C, then hand assembly.
QString sourceOpenFilter();

}  // namespace handasm
