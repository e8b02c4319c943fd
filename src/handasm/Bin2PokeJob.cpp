#include "handasm/Bin2PokeJob.h"

#include "platform/ShellForm.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace handasm {

QString shellForm(const QString& text) { return kw::shellForm(text); }

namespace {

const char* notationText(int notation) {
  return notation == kBin ? "bin" : notation == kDec ? "dec" : "hex";
}

QString toolProgram(const QString& folder, const QString& name) {
  return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

QString toolShown(const QString& folder, const QString& name) {
  return folder.isEmpty() ? name : shellForm(folder) + QLatin1Char('/') + name;
}

// One section at the load address holds everything the board must have: the code (main first,
// when there is one, so that it is the entry; then the functions in their order in the source),
// the read-only data, the data and the zeroed data, written out as zeros so that the loader
// stores them too. The image ends on a whole 16-bit word for LET lines.
QByteArray linkerScript(long long address) {
  return QStringLiteral("SECTIONS\n{\n  .text 0x%1 : {\n"
                        "    *(.text.startup .text.startup.*)\n"
                        "    *(.text .text.* .glue_7 .glue_7t .vfp11_veneer .v4_bx)\n"
                        "    *(.rodata .rodata.*)\n"
                        "    *(.data .data.*)\n"
                        "    *(.bss .bss.* COMMON)\n"
                        "    . = ALIGN(2);\n"
                        "  }\n"
                        "  /DISCARD/ : { *(.ARM.exidx* .ARM.extab* .comment .note*) }\n}\n")
      .arg(address, 0, 16)
      .toUtf8();
}

}  // namespace

long long codeAddress(const LoaderOptions& options) {
  constexpr long long kArray = 0x800;  // element [0] of the board's array
  const long long address = ConvOVStr(options.address);
  return address > 0 ? address : kArray;
}

Bin2PokeJob::Bin2PokeJob(QObject* parent) : QObject(parent), mRunner(new kw::ToolRunner(this)) {
  connect(mRunner, &kw::ToolRunner::finished, this, &Bin2PokeJob::stepEnded);
}

Bin2PokeJob::~Bin2PokeJob() { cancel(); }

QString Bin2PokeJob::path(const char* extension) const {
  return QDir(mSettings.workFolder).filePath(mBase + QLatin1String(extension));
}

QStringList Bin2PokeJob::workFiles() const {
  if (mBase.isEmpty()) return {};
  return {path(".c"), path(".ld"), path(".o"), path(".elf"), path(".bin"), path(".bas")};
}

Bin2PokeJob::Start Bin2PokeJob::start(const QString& source, const LoaderOptions& options, int index,
                                      const Bin2PokeSettings& settings) {
  if (isRunning()) return Start::Busy;
  if (source.isEmpty()) return Start::EmptySource;
  if (settings.workFolder.isEmpty() || !QFileInfo(settings.workFolder).isDir()) return Start::NoWorkFolder;
  mSettings = settings;
  mOptions = index == 1 ? forcedForScriptMachine(options) : options;
  // The script machine's boxes keep their values; its own options go only to the script.
  mIndex = index;
  // The seconds name the run; a suffix keeps two runs of one second apart, so every one of the
  // four files is new.
  const QString seconds = QString::number(QDateTime::currentSecsSinceEpoch());
  mBase = seconds;
  for (int n = 1;; ++n) {
    bool taken = false;
    for (const QString& f : workFiles()) taken = taken || QFileInfo::exists(f);
    if (!taken) break;
    mBase = seconds + QLatin1Char('_') + QString::number(n);
  }
  mReport.clear();
  if (codeAddress(mOptions) % 4 != 0) {
    mReport = QLatin1String(kUnalignedStart);
    emit reportChanged(mReport);
    mStep = 0;
    emit finished(false, {}, {});
    return Start::Started;
  }
  QFile c(path(".c"));
  if (!c.open(QIODevice::WriteOnly) || c.write(source.toUtf8()) < 0) {
    mReport = QStringLiteral("Error...cannot write %1: %2\n").arg(c.fileName(), c.errorString());
    emit reportChanged(mReport);
    mStep = 0;
    emit finished(false, {}, {});
    return Start::Started;
  }
  c.close();
  QFile ld(path(".ld"));
  if (!ld.open(QIODevice::WriteOnly) || ld.write(linkerScript(codeAddress(mOptions))) < 0) {
    mReport = QStringLiteral("Error...cannot write %1: %2\n").arg(ld.fileName(), ld.errorString());
    emit reportChanged(mReport);
    removeFiles();
    mStep = 0;
    emit finished(false, {}, {});
    return Start::Started;
  }
  ld.close();
  emit reportChanged(mReport);
  mStep = 1;
  runStep();
  return Start::Started;
}

void Bin2PokeJob::runStep() {
  const QString folder = shellForm(mSettings.workFolder) + QLatin1Char('/');
  kw::ToolRun run;
  run.workingFolder = mSettings.workFolder;
  run.timeLimitMs = mSettings.timeLimitMs;
  QString shownArgs;
  if (mStep == 1) {
    run.program = toolProgram(mSettings.armNoneFolder, QStringLiteral("arm-none-eabi-gcc"));
    run.arguments = {"-c", "-mthumb", "-mlittle-endian", "-mno-unaligned-access", "-Os", "-o", path(".o"), "-c", path(".c")};
    mShownLine = toolShown(mSettings.armNoneFolder, QStringLiteral("arm-none-eabi-gcc")) +
                 QStringLiteral(" -c -mthumb -mlittle-endian -mno-unaligned-access -Os -o ") + folder + mBase +
                 QStringLiteral(".o -c ") + folder + mBase + QStringLiteral(".c");
  } else if (mStep == 2) {
    // An object alone has every address still open: the code is placed where it will run, and a
    // name it uses but does not define stops the conversion here.
    const QString entry = QStringLiteral("0x") + QString::number(codeAddress(mOptions), 16);
    run.program = toolProgram(mSettings.armNoneFolder, QStringLiteral("arm-none-eabi-ld"));
    run.arguments = {"-T", path(".ld"), "-e", entry, "-o", path(".elf"), path(".o")};
    mShownLine = toolShown(mSettings.armNoneFolder, QStringLiteral("arm-none-eabi-ld")) + QStringLiteral(" -T ") +
                 folder + mBase + QStringLiteral(".ld -e ") + entry + QStringLiteral(" -o ") + folder + mBase +
                 QStringLiteral(".elf ") + folder + mBase + QStringLiteral(".o");
  } else if (mStep == 3) {
    run.program = toolProgram(mSettings.armNoneFolder, QStringLiteral("arm-none-eabi-objcopy"));
    run.arguments = {"-O", "binary", path(".elf"), path(".bin")};
    mShownLine = toolShown(mSettings.armNoneFolder, QStringLiteral("arm-none-eabi-objcopy")) +
                 QStringLiteral(" -O binary ") + folder + mBase + QStringLiteral(".elf ") + folder + mBase +
                 QStringLiteral(".bin");
  } else {
    const QString a = QString::fromStdString(mOptions.address), s = QString::fromStdString(mOptions.start),
                  d = QString::fromStdString(mOptions.step), o = QLatin1String(notationText(mOptions.notation)),
                  cnt = QString::fromStdString(mOptions.count);
    run.program = toolProgram(mSettings.pythonFolder, QStringLiteral("python"));
    run.arguments = {QDir(mSettings.workFolder).filePath(QStringLiteral("bin2poke.py")), "-a", a, "-s", s, "-d", d,
                     "-o", o, "-c", cnt, path(".bin"), path(".bas")};
    // The line shows the options as they stand in their boxes; they reach the script as
    // arguments of their own, whatever they hold.
    mShownLine = toolShown(mSettings.pythonFolder, QStringLiteral("python")) + QLatin1Char(' ') + folder +
                 QStringLiteral("bin2poke.py -a ") + a + QStringLiteral(" -s ") + s + QStringLiteral(" -d ") + d +
                 QStringLiteral(" -o ") + o + QStringLiteral(" -c ") + cnt + QLatin1Char(' ') + folder + mBase +
                 QStringLiteral(".bin ") + folder + mBase + QStringLiteral(".bas");
  }
  mRunner->start(run);
}

void Bin2PokeJob::stepEnded(const kw::ToolResult& result) {
  if (mStep == 0) return;
  mReport += QLatin1Char('>') + mShownLine + QLatin1Char('\n');
  // A step that never started says why in place of its output.
  const std::optional<QString> notStarted = kw::startFailure(result);
  const QString output = notStarted ? *notStarted : QString::fromUtf8(result.output);
  if (!result.succeeded()) {
    if (result.watcherFailed) {
      // No tool ran, so there is no tool's status to give: the watcher's words alone.
      mReport += QStringLiteral("Error...") + output + QLatin1Char('\n');
    } else {
      int status = -1;
      if (result.end == kw::ToolResult::End::Finished) status = result.exitStatus;
      else if (notStarted) status = 127;
      mReport += QStringLiteral("Error...") + QString::number(status) + QLatin1Char(':') + output + QLatin1Char('\n');
    }
    if (mStep == 2 && output.contains(QLatin1String("undefined reference"))) mReport += QLatin1String(kNotLinked);
    emit reportChanged(mReport);
    removeFiles();
    finish(false);
    return;
  }
  // What a tool says while it succeeds (the compiler's warnings above all) is shown as well.
  if (!output.trimmed().isEmpty()) mReport += output.endsWith(QLatin1Char('\n')) ? output : output + QLatin1Char('\n');
  emit reportChanged(mReport);
  if (mStep < 4) {
    ++mStep;
    runStep();
    return;
  }
  QFile bas(path(".bas"));
  if (!bas.exists()) {
    finish(false);  // the script wrote nothing: its inputs stay for a look
    return;
  }
  if (!bas.open(QIODevice::ReadOnly)) {
    mReport += QStringLiteral("Error...cannot read %1: %2\n").arg(bas.fileName(), bas.errorString());
    emit reportChanged(mReport);
    finish(false);
    return;
  }
  const std::string text = bas.readAll().toStdString();
  bas.close();
  removeFiles();
  if (!loaderHoldsValues(text)) {
    mReport += QLatin1String(kNoCode);
    emit reportChanged(mReport);
    finish(false);
    return;
  }
  const ConversionResult r = loadersFrom(text, mOptions, mIndex);
  if (!r.report.empty()) {
    mReport += QString::fromStdString(r.report);
    emit reportChanged(mReport);
  }
  finish(true, QString::fromStdString(r.basic), QString::fromStdString(r.letters));
}

void Bin2PokeJob::finish(bool succeeded, const QString& basic, const QString& letters) {
  mStep = 0;
  emit finished(succeeded, basic, letters);
}

void Bin2PokeJob::removeFiles() {
  for (const QString& f : workFiles()) QFile::remove(f);
}

void Bin2PokeJob::cancel() {
  if (mStep == 0) return;
  mStep = 0;
  mRunner->cancel();
  removeFiles();
}

}  // namespace handasm
