// The terminal's two views as the send and receive paths see them: text appended at the end
// and cut from the front. The window backs them with its text areas; StringViews keeps them in
// memory (tests, and the hex view's model).
#pragma once

#include <QString>

class TermViews {
public:
  virtual ~TermViews() = default;
  // Receive view (board text in the display font).
  virtual qsizetype resLength() const = 0;
  virtual void resCutFront(qsizetype n) = 0;
  virtual void resAppend(const QString& text) = 0;
  virtual void resClear() = 0;
  // The receive view's whole text (what it shows and what waits to be shown).
  virtual QString resText() const = 0;
  // Hex view (two digits a byte).
  virtual qsizetype hexLength() const = 0;
  virtual void hexCutFront(qsizetype n) = 0;
  virtual void hexAppend(const QString& text) = 0;
  virtual void hexClear() = 0;
  // The hex view's whole text.
  virtual QString hexText() const { return {}; }
};

class StringViews : public TermViews {
public:
  QString res, hex;
  qsizetype resLength() const override { return res.size(); }
  void resCutFront(qsizetype n) override { res.remove(0, n); }
  void resAppend(const QString& text) override { res += text; }
  void resClear() override { res.clear(); }
  QString resText() const override { return res; }
  qsizetype hexLength() const override { return hex.size(); }
  void hexCutFront(qsizetype n) override { hex.remove(0, n); }
  void hexAppend(const QString& text) override { hex += text; }
  void hexClear() override { hex.clear(); }
  QString hexText() const override { return hex; }
};
