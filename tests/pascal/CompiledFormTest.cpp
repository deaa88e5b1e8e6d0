// The compiled form: loadable without the source; a damaged, foreign or
// incompatible image is refused with a message, never a crash.
#include "pascal/Engine.h"

#include <gtest/gtest.h>

using namespace quorix::pascal;

namespace {

// Total = (1+2+3) + (4+5+6) + 100 from the handled exception = 121. 'b' lies in ['a'..'c'], and
// 121 / 4 = 30.25 is expected to print as 30.3.
const char* const kProgram = R"(
type TRec = record Name: String; Values: array[1..3] of Integer; end;
const Table: array[0..1] of TRec = ((Name: 'a'; Values: (1, 2, 3)), (Name: 'b'; Values: (4, 5, 6)));
var Total: Integer; Letters: set of Char;
function Sum(const r: TRec): Integer;
var i: Integer;
begin
  Result := 0;
  for i := 1 to 3 do Result := Result + r.Values[i];
end;
procedure Handler(var x: Integer; s: String);
begin
  x := x * 2 + Length(s);
end;
begin
  Total := Sum(Table[0]) + Sum(Table[1]);
  Letters := ['a'..'c'];
  try
    raise EConvertError.Create('x');
  except
    on E: EConvertError do Total := Total + 100;
  end;
  WriteLn(Total, ' ', 'b' in Letters, ' ', Format('%.1f', [Total / 4]));
end.
)";

QByteArray compiledImage()
{
    // Compiles kProgram in a throwaway engine and returns its saved image; a compile error fails
    // the calling test.
    Engine e;
    EXPECT_TRUE(e.compile(QString::fromUtf8(kProgram))) << qPrintable(e.lastError().message);
    return e.saveCompiled();
}

TEST(CompiledForm, LoadsAndRunsWithoutSource)
{
    QByteArray image = compiledImage();
    ASSERT_FALSE(image.isEmpty());
    Engine e;
    QString out;
    HostHooks h;
    h.write = [&out](const QString& s) { out += s; };
    e.setHooks(h);
    // The loading engine never saw the source; output reaches out through the write hook.
    ASSERT_TRUE(e.loadCompiled(image)) << qPrintable(e.lastError().message);
    ASSERT_TRUE(e.run()) << qPrintable(e.lastError().message);
    EXPECT_EQ(out.toStdString(), "121 TRUE 30.3\n");
    std::vector<Value> args{Value::fromInt(5), Value::fromString(QStringLiteral("abc"))};
    // Handler doubles x and adds the string length: 5 * 2 + 3 = 13, written back into args[0]
    // because x is a var parameter.
    ASSERT_TRUE(e.call(QStringLiteral("Handler"), args));
    EXPECT_EQ(args[0].i, 13);
    // Globals keep the value the main block left behind.
    EXPECT_EQ(e.global(QStringLiteral("Total")).i, 121);
    // Saving the loaded program gives the same image.
    EXPECT_EQ(e.saveCompiled(), image);
}

TEST(CompiledForm, ForeignFilesAreCompileErrors)
{
    // None of these is an image: empty data, source text, a short string, zeros and another binary
    // format's header. Each must fail as a compile error and leave run() refusing.
    const QByteArray foreign[] = {QByteArray(), QByteArray("begin end."), QByteArray("QXP"),
                                  QByteArray(64, '\0'), QByteArray("\x7f" "ELF\x02\x01\x01", 7)};
    for (const QByteArray& data : foreign) {
        Engine e;
        EXPECT_FALSE(e.loadCompiled(data));
        EXPECT_TRUE(e.lastError().compileError);
        EXPECT_FALSE(e.lastError().message.isEmpty());
        EXPECT_FALSE(e.run());
    }
}

TEST(CompiledForm, OtherVersionIsRefused)
{
    QByteArray image = compiledImage();
    // Changing byte 4 is expected to be reported as a version mismatch.
    image[4] = char(image[4] + 1);
    Engine e;
    EXPECT_FALSE(e.loadCompiled(image));
    EXPECT_TRUE(e.lastError().message.contains(QStringLiteral("version")));
}

TEST(CompiledForm, EveryTruncationIsRefused)
{
    QByteArray image = compiledImage();
    // Every proper prefix, from empty to one byte short, must be refused, and so must one extra
    // trailing byte.
    for (qsizetype n = 0; n < image.size(); ++n) {
        Engine e;
        EXPECT_FALSE(e.loadCompiled(image.left(n))) << "prefix " << n;
    }
    QByteArray longer = image + QByteArray("x");
    Engine e;
    EXPECT_FALSE(e.loadCompiled(longer));
}

TEST(CompiledForm, CorruptedBytesNeverCrashTheLoader)
{
    // Each byte flipped in turn: the loader either refuses the image or hands
    // back a program whose every index was checked. The programs are not run:
    // a changed jump may well loop for ever, as a script can.
    QByteArray image = compiledImage();
    int refused = 0;
    // Each byte from offset 8 onward is flipped with three masks: all bits, the lowest bit and the
    // highest bit. Loads may succeed; only refusals are counted, and each must carry a message.
    for (qsizetype i = 8; i < image.size(); ++i) {
        for (uint8_t mask : {uint8_t(0xFF), uint8_t(0x01), uint8_t(0x80)}) {
            QByteArray bad = image;
            bad[i] = char(uint8_t(bad[i]) ^ mask);
            Engine e;
            if (!e.loadCompiled(bad)) {
                ++refused;
                EXPECT_FALSE(e.lastError().message.isEmpty());
            }
        }
    }
    // At least one corruption must be detected.
    EXPECT_GT(refused, 0);
}

TEST(CompiledForm, MissingHostBindingIsACompileError)
{
    Engine host;
    // The image refers to this host function, so any engine that loads it needs the same binding.
    ASSERT_TRUE(host.addFunction(QStringLiteral("function HostOnly(x: Integer): Integer"), [](HostCall& c) { return c.args[0]; }));
    ASSERT_TRUE(host.compile(QStringLiteral("begin WriteLn(HostOnly(3)); end.")));
    QByteArray image = host.saveCompiled();
    Engine bare;
    EXPECT_FALSE(bare.loadCompiled(image));
    // The message names the missing function in upper case.
    EXPECT_TRUE(bare.lastError().message.contains(QStringLiteral("HOSTONLY")));
    Engine again;
    ASSERT_TRUE(again.addFunction(QStringLiteral("function HostOnly(x: Integer): Integer"), [](HostCall& c) { return c.args[0]; }));
    // Once the same signature is registered, the image loads.
    EXPECT_TRUE(again.loadCompiled(image)) << qPrintable(again.lastError().message);
}

} // namespace
