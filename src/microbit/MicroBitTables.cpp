// The export's tables, as data. This file is long because it is a table.
#include "microbit/MicroBitTables.h"

namespace MicroBitTables {
namespace {

// The prefix families (accel_, mag_, rot_) are listed word by word, so each writes the table's
// own member spelling whatever case the program uses.
constexpr ValueWord kValueWords[] = {
    {{u"accel_X"}, u"input.acceleration(Dimension.X)", 0},
    {{u"accel_Y"}, u"input.acceleration(Dimension.Y)", 0},
    {{u"accel_Z"}, u"input.acceleration(Dimension.Z)", 0},
    {{u"accel_Strength"}, u"input.acceleration(Dimension.Strength)", 0},
    {{u"mag_X"}, u"input.magneticForce(Dimension.X)", 0},
    {{u"mag_Y"}, u"input.magneticForce(Dimension.Y)", 0},
    {{u"mag_Z"}, u"input.magneticForce(Dimension.Z)", 0},
    {{u"mag_Strength"}, u"input.magneticForce(Dimension.Strength)", 0},
    {{u"rot_Pitch"}, u"input.rotation(Rotation.Pitch)", 0},
    {{u"rot_Roll"}, u"input.rotation(Rotation.Roll)", 0},
    {{u"lightLevel"}, u"input.lightLevel()", 0},
    {{u"compassHeading"}, u"input.compassHeading()", 0},
    {{u"temperature"}, u"input.temperature()", 0},
    {{u"runningTime"}, u"input.runningTime()", 0},
    {{u"runningTimeMicros"}, u"input.runningTimeMicros()", 0},
    {{u"buttonAIsPressed", u"IsBtnA"}, u"input.buttonIsPressed(Button.A)", 0, true},
    {{u"buttonBIsPressed", u"IsBtnB"}, u"input.buttonIsPressed(Button.B)", 0, true},
    {{u"buttonABIsPressed", u"IsBtnAB"}, u"input.buttonIsPressed(Button.AB)", 0, true},
    {{u"serialReadLine"}, u"serial.readLine()", 0},
    {{u"serialReadUntilNewLine"}, u"serial.readUntil(serial.delimiters(Delimiters.NewLine))", 0},
    {{u"serialReadUntilComma"}, u"serial.readUntil(serial.delimiters(Delimiters.Comma))", 0},
    {{u"serialReadUntilDollar"}, u"serial.readUntil(serial.delimiters(Delimiters.Dollar))", 0},
    {{u"serialReadUntilColon"}, u"serial.readUntil(serial.delimiters(Delimiters.Colon))", 0},
    {{u"serialReadUntilHash"}, u"serial.readUntil(serial.delimiters(Delimiters.Hash))", 0},
    {{u"serialReadString"}, u"serial.readString()", 0},
    {{u"serialReadBuffer"}, u"serial.readBuffer", 0},
    // The block editor's name is brightness(), in lower case.
    {{u"ledBrightness", u"Brightness"}, u"led.brightness()", 0},
    {{u"ledPoint", u"Point"}, u"led.point", 2, true},
    {{u"pinsMap", u"Map"}, u"pins.map", 5},
    {{u"pinsDigitalReadPin", u"DigitalRead"}, u"pins.digitalReadPin", 0},
    {{u"pinsAnalogReadPin", u"AnalogRead"}, u"pins.analogReadPin", 0},
    {{u"receivedNumber", u"rcvdNum"}, u"receivedNumber", 0},
    {{u"receivedString", u"rcvdStr"}, u"receivedString", 0},
};

// A row whose number is 0 holds a complete call, closing parenthesis included, with any fixed
// argument already in it, as in led.enable(true). Every other row stops right after its opening
// parenthesis, so the arguments and the closing text have to be written after it; a new row must
// keep the number and the ending in step. The three SetPull words share the text pins.setPull(, so
// the pull they stand for can be told only from the word, not from the row's text. The pin calls
// must stay spelled as the keys of kPins, or their pin argument is not rewritten.
constexpr StatementWord kStatementWords[] = {
    // Display and compass
    {{u"clearScreen"}, u"basic.clearScreen()", 0},
    {{u"pouse"}, u"basic.pause(", 1},
    {{u"showLeds"}, u"basic.showLeds(", 1},
    {{u"showNumber"}, u"basic.showNumber(", 1},
    {{u"showString"}, u"basic.showString(", 1},
    {{u"showIcon"}, u"basic.showIcon(", 1},
    {{u"showArrow"}, u"basic.showArrow(", 1},
    {{u"calibrateCompass"}, u"input.calibrateCompass()", 0},
    // LED matrix
    {{u"ledPlot", u"Plot"}, u"led.plot(", 2},
    {{u"ledUnplot", u"Unplot"}, u"led.unplot(", 2},
    {{u"ledToggle", u"Toggle"}, u"led.toggle(", 2},
    {{u"ledPlotBrightness", u"PlotBrightness"}, u"led.plotBrightness(", 2},
    {{u"ledPlotBarGraph", u"PlotBarGraph"}, u"led.plotBarGraph(", 2},
    {{u"ledSetBrightness", u"SetBrightness"}, u"led.setBrightness(", 1},
    {{u"ledStopAnimation", u"StopAnimation"}, u"led.stopAnimation()", 0},
    {{u"ledEnable"}, u"led.enable(true)", 0},
    {{u"ledDisable"}, u"led.enable(false)", 0},
    // Radio
    {{u"radioSendNumber"}, u"radio.sendNumber(", 1},
    {{u"radioSendValue"}, u"radio.sendValue(", 2},
    {{u"radioSendString"}, u"radio.sendString(", 1},
    {{u"radioSetGroup"}, u"radio.setGroup(", 1},
    {{u"radioSetTransmitPower"}, u"radio.setTransmitPower(", 1},
    {{u"radioSetTransmitSerialNumberTrue"}, u"radio.setTransmitSerialNumber(true)", 0},
    {{u"radioSetTransmitSerialNumberFalse"}, u"radio.setTransmitSerialNumber(false)", 0},
    {{u"radioWriteReceivedPacketToSerial"}, u"radio.writeReceivedPacketToSerial()", 0},
    // Serial port
    {{u"serialRedirect"}, u"serial.redirect(", 3},
    {{u"serialWriteLine"}, u"serial.writeLine(", 1},
    {{u"serialWriteNumber"}, u"serial.writeNumber(", 1},
    {{u"serialWriteValue"}, u"serial.writeValue(", 2},
    {{u"serialWriteString"}, u"serial.writeString(", 1},
    {{u"serialWriteBuffer"}, u"serial.writeBuffer(", 1},
    // Music
    {{u"musicRest", u"Rest"}, u"music.rest(", 1},
    {{u"musicRingTone", u"RingTone"}, u"music.ringTone(", 1},
    {{u"musicPlayTone", u"PlayTone"}, u"music.playTone(", 2},
    {{u"musicBeginMelody", u"BeginMelody"}, u"music.beginMelody(", 1},
    {{u"musicSetTempo", u"SetTempo"}, u"music.setTempo(", 1},
    {{u"musicChangeTempoBy", u"ChangeTempoBy"}, u"music.changeTempoBy(", 1},
    // Pins
    {{u"pinsSetPullup", u"SetPullup"}, u"pins.setPull(", 1},
    {{u"pinsSetPullDown", u"SetPullDown"}, u"pins.setPull(", 1},
    {{u"pinsSetPullNone", u"SetPullNone"}, u"pins.setPull(", 1},
    {{u"pinsAnalogPitch", u"AnalogPitch"}, u"pins.analogPitch(", 2},
    {{u"pinsDigitalWritePin", u"DigitalWrite"}, u"pins.digitalWritePin(", 2},
    {{u"pinsAnalogSetPeriod", u"AnalogSetPeriod"}, u"pins.analogSetPeriod(", 2},
    {{u"pinsAnalogWritePin", u"AnalogWrite"}, u"pins.analogWritePin(", 2},
    {{u"pinsServoWritePin", u"ServoWrite"}, u"pins.servoWritePin(", 2},
    {{u"pinsServoSetPulse", u"ServoSetPulse"}, u"pins.servoSetPulse(", 2},
    // Game
    {{u"gameGameOver", u"GameOver"}, u"game.gameOver()", 0},
    {{u"gameAddScore", u"AddScore"}, u"game.addScore(", 1},
    {{u"gameSetScore", u"SetScore"}, u"game.setScore(", 1},
    {{u"gameStartCountdown", u"StartCountdown"}, u"game.startCountdown(", 1},
    {{u"gamePause"}, u"game.pause()", 0},
    {{u"gameResume"}, u"game.resume()", 0},
};

// Each text leaves a parenthesis and a brace open, so whatever ends the label's block must close
// both. Labels have to be compared whole: @ButtonA is the start of @ButtonAB and stands before it,
// so a match on the beginning, in table order, would turn @ButtonAB into a Button.A handler. The
// two radio rows with a parameter name it receivedNumber or receivedString, the very names
// kValueWords writes for those words, and this parameter is what gives them a value inside the
// handler.
constexpr LabelOpener kLabels[] = {
    {{u"@ButtonA", u"@BtnA"}, u"input.onButtonPressed(Button.A, () => {"},
    {{u"@ButtonB", u"@BtnB"}, u"input.onButtonPressed(Button.B, () => {"},
    {{u"@ButtonAB", u"@BtnAB"}, u"input.onButtonPressed(Button.AB, () => {"},
    {{u"@Shake"}, u"input.onGesture(Gesture.Shake, () => {"},
    {{u"@TouchPinP0", u"@TouchP0", u"@TouchPin0", u"@Tch0"}, u"input.onPinPressed(TouchPin.P0, () => {"},
    {{u"@TouchPinP1", u"@TouchP1", u"@TouchPin1", u"@Tch1"}, u"input.onPinPressed(TouchPin.P1, () => {"},
    {{u"@TouchPinP2", u"@TouchP2", u"@TouchPin2", u"@Tch2"}, u"input.onPinPressed(TouchPin.P2, () => {"},
    {{u"@ReleasedPinP0", u"@ReleasedP0", u"@ReleasedPin0", u"@Rlsd0"}, u"input.onPinReleased(TouchPin.P0, () => {"},
    {{u"@ReleasedPinP1", u"@ReleasedP1", u"@ReleasedPin1", u"@Rlsd1"}, u"input.onPinReleased(TouchPin.P1, () => {"},
    {{u"@ReleasedPinP2", u"@ReleasedP2", u"@ReleasedPin2", u"@Rlsd2"}, u"input.onPinReleased(TouchPin.P2, () => {"},
    {{u"@PulseHighP0", u"@PlsH0"}, u"pins.onPulsed(DigitalPin.P0, PulseValue.High, () => {"},
    {{u"@PulseHighP1", u"@PlsH1"}, u"pins.onPulsed(DigitalPin.P1, PulseValue.High, () => {"},
    {{u"@PulseHighP2", u"@PlsH2"}, u"pins.onPulsed(DigitalPin.P2, PulseValue.High, () => {"},
    {{u"@PulseLowP0", u"@PlsL0"}, u"pins.onPulsed(DigitalPin.P0, PulseValue.Low, () => {"},
    {{u"@PulseLowP1", u"@PlsL1"}, u"pins.onPulsed(DigitalPin.P1, PulseValue.Low, () => {"},
    {{u"@PulseLowP2", u"@PlsL2"}, u"pins.onPulsed(DigitalPin.P2, PulseValue.Low, () => {"},
    {{u"@radioDataReceivedNumber", u"@radioRcvdNum"}, u"radio.onDataPacketReceived( ({ receivedNumber }) =>  {"},
    {{u"@radioDataReceivedString", u"@radioRcvdStr"}, u"radio.onDataPacketReceived( ({ receivedString }) =>  {"},
    {{u"@radioDataReceived", u"@radioRcvd"}, u"radio.onDataPacketReceived(() => {"},
    {{u"@serialDataReceivedNewLine", u"@serialRcvdNewLine"}, u"serial.onDataReceived(serial.delimiters(Delimiters.NewLine), () => {"},
    {{u"@serialDataReceivedComma", u"@serialRcvdComma"}, u"serial.onDataReceived(serial.delimiters(Delimiters.Comma), () => {"},
    {{u"@serialDataReceivedDollar", u"@serialRcvdDollar"}, u"serial.onDataReceived(serial.delimiters(Delimiters.Dollar), () => {"},
    {{u"@serialDataReceivedColon", u"@serialRcvdColon"}, u"serial.onDataReceived(serial.delimiters(Delimiters.Colon), () => {"},
    {{u"@serialDataReceivedHash", u"@serialRcvdHash"}, u"serial.onDataReceived(serial.delimiters(Delimiters.Hash), () => {"},
    {{u"@MusicEvent"}, u"music.onEvent(MusicEvent.MelodyNotePlayed, () => {"},
    {{u"@forever"}, u"basic.forever(() => {"},
};

// Up to 16 the key is the divisor of a beat, so 4 is a quarter. 32 and 64 break that pattern and
// stand for lengths above one beat, Double and Breve, so the member has to be looked up and cannot
// be worked out from the number.
constexpr Member kBeats[] = {
    {u"1", u"Whole"}, {u"2", u"Half"}, {u"4", u"Quarter"}, {u"8", u"Eighth"},
    {u"16", u"Sixteenth"}, {u"32", u"Double"}, {u"64", u"Breve"},
};
// The keys are the melody numbers as decimal text, 0 to 19 without a gap.
constexpr Member kMelodies[] = {
    {u"0", u"Dadadadum"}, {u"1", u"Entertainer"}, {u"2", u"Prelude"}, {u"3", u"Ode"},
    {u"4", u"Nyan"}, {u"5", u"Ringtone"}, {u"6", u"Funk"}, {u"7", u"Blues"},
    {u"8", u"Birthday"}, {u"9", u"Wedding"}, {u"10", u"Funeral"}, {u"11", u"Punchline"},
    {u"12", u"Baddy"}, {u"13", u"Chase"}, {u"14", u"BaDing"}, {u"15", u"Wawawawaa"},
    {u"16", u"JumpUp"}, {u"17", u"JumpDown"}, {u"18", u"PowerUp"}, {u"19", u"PowerDown"},
};
// The keys double from row to row, but each names one complete choice. They are not flags to be
// added: a sum such as 3 has no row.
constexpr Member kMelodyOptions[] = {
    {u"1", u"Once"}, {u"2", u"Forever"}, {u"4", u"OnceInBackground"}, {u"8", u"ForeverInBackground"},
};
// The numbers run clockwise from north in steps of 45 degrees: 3 is 135 degrees, hence SouthEast.
constexpr Member kArrows[] = {
    {u"0", u"North"}, {u"1", u"NorthEast"}, {u"2", u"East"}, {u"3", u"SouthEast"},
    {u"4", u"South"}, {u"5", u"SouthWest"}, {u"6", u"West"}, {u"7", u"NorthWest"},
};
// The keys run from 0 to 40 without a gap. 30 and 40 both give Pitchfork, so the 41 rows yield 40
// different members and a member name does not always lead back to a single number.
constexpr Member kIcons[] = {
    {u"0", u"Heart"}, {u"1", u"SmallHeart"}, {u"2", u"Yes"}, {u"3", u"No"}, {u"4", u"Happy"},
    {u"5", u"Sad"}, {u"6", u"Confused"}, {u"7", u"Angry"}, {u"8", u"Asleep"}, {u"9", u"Surprised"},
    {u"10", u"Silly"}, {u"11", u"Fabulous"}, {u"12", u"Meh"}, {u"13", u"TShirt"}, {u"14", u"Rollerskate"},
    {u"15", u"Duck"}, {u"16", u"House"}, {u"17", u"Tortoise"}, {u"18", u"Butterfly"},
    {u"19", u"StickFigure"}, {u"20", u"Ghost"}, {u"21", u"Sword"}, {u"22", u"Giraffe"}, {u"23", u"Skull"},
    {u"24", u"Umbrella"}, {u"25", u"Snake"}, {u"26", u"Rabbit"}, {u"27", u"Cow"}, {u"28", u"QuarterNote"},
    // The block editor spells it EighthNote; the old spelling still matches.
    {u"29", u"EighthNote", u"EightNote"}, {u"30", u"Pitchfork"}, {u"31", u"Target"}, {u"32", u"Triangle"},
    {u"33", u"LeftTriangle"}, {u"34", u"Chessboard"}, {u"35", u"Diamond"}, {u"36", u"SmallDiamond"},
    {u"37", u"Square"}, {u"38", u"SmallSquare"}, {u"39", u"Scissors"}, {u"40", u"Pitchfork"},
};
// Naturals first, then sharps; equal temperament with A at 440 Hz, rounded. "<C#" is 139.
constexpr Note kNotes[] = {
    {u"<C", 131}, {u"<D", 147}, {u"<E", 165}, {u"<F", 175}, {u"<G", 196}, {u"<A", 220}, {u"<B", 247},
    {u"C", 262},  {u"D", 294},  {u"E", 330},  {u"F", 349},  {u"G", 392},  {u"A", 440},  {u"B", 494},
    {u">C", 523}, {u">D", 587}, {u">E", 659}, {u">F", 698}, {u">G", 784}, {u">A", 880}, {u">B", 988},
    {u"<C#", 139}, {u"<D#", 156}, {u"<F#", 185}, {u"<G#", 208}, {u"<A#", 233},
    {u"C#", 277},  {u"D#", 311},  {u"F#", 370},  {u"G#", 415},  {u"A#", 466},
    {u">C#", 554}, {u">D#", 622}, {u">F#", 740}, {u">G#", 831}, {u">A#", 932},
};
// Three octaves of twelve notes: 21 naturals and 15 sharps. A row lost or added stops the build; a
// wrong frequency does not.
static_assert(std::size(kNotes) == 36);
// One row for each number from 0 to 40. The count alone is checked, not that the numbers are
// distinct.
static_assert(std::size(kIcons) == 41);

// The replacement ends in P so that the pin number already in the text completes the member:
// pins.digitalWritePin(0, 1 becomes pins.digitalWritePin(DigitalPin.P0, 1. This relies on the
// first argument beginning with the pin's digits. Each key is also the beginning of its own
// replacement, so a rewrite applied twice to the same call would insert the member prefix twice.
// No key occurs in another row's key or replacement, so the order of the rows does not matter. The
// servo calls take AnalogPin, like the analog ones.
constexpr PinRewrite kPins[] = {
    {u"pins.digitalWritePin(", u"pins.digitalWritePin(DigitalPin.P"},
    {u"pins.digitalReadPin(", u"pins.digitalReadPin(DigitalPin.P"},
    {u"pins.analogReadPin(", u"pins.analogReadPin(AnalogPin.P"},
    {u"pins.analogWritePin(", u"pins.analogWritePin(AnalogPin.P"},
    {u"pins.servoWritePin(", u"pins.servoWritePin(AnalogPin.P"},
    {u"pins.analogSetPeriod(", u"pins.analogSetPeriod(AnalogPin.P"},
    {u"pins.servoSetPulse(", u"pins.servoSetPulse(AnalogPin.P"},
};

}  // namespace

// The span is a view of an array that lives as long as the program, so callers may keep it and
// nothing is copied.
std::span<const ValueWord> valueWords() { return kValueWords; }

// Tells whether a JavaScript call gives true or false rather than a number or text. The callee is
// the function name alone, in exact case and without parentheses: input.buttonIsPressed and
// led.point give true, while input.buttonIsPressed(Button.A) or the BASIC word IsBtnA gives false.
// The three button rows share one function name, so they must agree on their truth mark: a single
// marked row decides for all of them.
bool givesTruth(QStringView callee) {
  for (const ValueWord& v : kValueWords) {
    const QStringView text(v.text);
    // For input.buttonIsPressed(Button.A) this is 21, and the first 21 characters are the bare
    // function name.
    const qsizetype open = text.indexOf(u'(');
    // A text without a parenthesis, such as led.point, gives -1, which is no valid length for
    // first(), so it is compared whole.
    if (v.truth && (open < 0 ? text : text.first(open)) == callee) return true;
  }
  // Reached both for a name the table lacks and for a listed one that gives a number or text, such
  // as input.temperature; the caller cannot tell the two apart.
  return false;
}

std::span<const StatementWord> statementWords() { return kStatementWords; }
std::span<const LabelOpener> labelOpeners() { return kLabels; }
std::span<const Member> beatFractions() { return kBeats; }
std::span<const Member> melodies() { return kMelodies; }
std::span<const Member> melodyOptions() { return kMelodyOptions; }
std::span<const Member> arrows() { return kArrows; }
std::span<const Member> icons() { return kIcons; }
// Going up an octave doubles the frequency, as in 220, 440 and 880 for A, but the entries are
// rounded one by one: C is 262 and >C is 523, not 524. Read each note from its own row instead of
// doubling another.
std::span<const Note> notes() { return kNotes; }
// Meant for text in which the call's parenthesis is already written: the read words in kValueWords
// end before it, so their calls match a key only once the program's own parenthesis has followed.
std::span<const PinRewrite> pinRewrites() { return kPins; }

}  // namespace MicroBitTables
