/*
 * Builds, in memory, an uncompressed one-frame wrapper movie. Build writes the file header, a
 * stage rectangle sized from the target's SwfInfo, the target's frame rate and a frame count of
 * one, then the tags that set attributes, background and a single action block. ActionWriter
 * assembles that block as a flat byte string of script engine 1/2 ops. Script uses three writers:
 * the bodies of two functions are spliced whole into the main one by DefineFunction. The main
 * script registers both functions as ExternalInterface callbacks, loads the target into level 1
 * and stops the wrapper's own timeline.
 */
#include "SwfWrapper.h"

#include "SwfBitWriter.h"

#include <QtEndian>

#include <initializer_list>

namespace {

constexpr quint8 kWrapperVersion = 8;  // the first with ExternalInterface
constexpr int kTagEnd = 0, kTagShowFrame = 1, kTagSetBackgroundColor = 9, kTagDoAction = 12,
              kTagFileAttributes = 69;

// Script engine 1/2 action codes.
enum Action : quint8 {
    kEnd = 0x00,
    kStop = 0x07,
    kPop = 0x17,
    kGetVariable = 0x1C,
    kReturn = 0x3E,
    kGetMember = 0x4E,
    kCallMethod = 0x52,
    kPush = 0x96,
    kGetUrl2 = 0x9A,
    kDefineFunction = 0x9B,
};

// Writes value as two little-endian bytes, the byte order of every multi-byte number in the movie;
// AppendU32 does the same with four.
void AppendU16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void AppendU32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Strings in the action stream end with a NUL, and that terminator counts toward the payload
// length Op writes.
QByteArray CString(const QString& text) {
    QByteArray bytes = text.toUtf8();  // Flash 6 and later read UTF-8
    bytes.append('\0');
    return bytes;
}

class ActionWriter {
public:
    void Op(Action code) { m_code.append(char(code)); }

    // The form for ops that carry data (here push, GetUrl2 and DefineFunction): the code, the
    // payload length as 16 bits, then the payload.
    void Op(Action code, const QByteArray& payload) {
        m_code.append(char(code));
        AppendU16(m_code, quint16(payload.size()));
        m_code.append(payload);
    }

    // Each push payload starts with a type byte before its value: the one used here for a
    // NUL-terminated string, for null and for a 32-bit integer.
    void PushString(const QString& text) { Op(kPush, QByteArray(1, '\0') + CString(text)); }
    void PushNull() { Op(kPush, QByteArray(1, '\x02')); }
    void PushInt(qint32 value) {
        QByteArray payload(1, '\x07');
        AppendU32(payload, quint32(value));
        Op(kPush, payload);
    }

    // The name goes on the stack and GetVariable replaces it with the variable's value.
    void GetVariable(const QString& name) {
        PushString(name);
        Op(kGetVariable);
    }

    // Leaves an anonymous function on the stack; its parameters are locals by name.
    void DefineFunction(std::initializer_list<const char*> params, const QByteArray& body) {
        // An empty name leaves the function anonymous. The body length written last tells the
        // player how many of the following bytes belong to the function, which is why body is
        // appended after the op rather than inside its payload.
        QByteArray payload = CString(QString());
        AppendU16(payload, quint16(params.size()));
        for (const char* param : params) payload += CString(QString::fromLatin1(param));
        AppendU16(payload, quint16(body.size()));
        Op(kDefineFunction, payload);
        m_code.append(body);
    }

    // flash.external.ExternalInterface.addCallback(name, null, <function on the stack>)
    void AddCallback(const char* name) {
        // Arguments go on in reverse order: the function already on the stack is the third, then
        // null and name go on, then the count 3, the object and the method name. The call's result
        // is popped because nothing uses it.
        PushNull();
        PushString(QString::fromLatin1(name));
        PushInt(3);
        GetVariable(QStringLiteral("flash"));
        PushString(QStringLiteral("external"));
        Op(kGetMember);
        PushString(QStringLiteral("ExternalInterface"));
        Op(kGetMember);
        PushString(QStringLiteral("addCallback"));
        Op(kCallMethod);
        Op(kPop);
    }

    const QByteArray& Code() const { return m_code; }

private:
    QByteArray m_code;
};


// The stage rectangle in bit-packed form: a 5-bit field width, then the four edges as signed
// numbers of that width. The width grows until every edge fits in two's complement; e.g. an xMax
// of 11000 twips needs 15 bits, since 1 << 13 is 8192, too small, and 1 << 14 is 16384.
QByteArray Rect(const SwfInfo& info) {
    int bits = 1;
    for (int value : {info.xMin, info.xMax, info.yMin, info.yMax})
        while (value < -(1 << (bits - 1)) || value >= (1 << (bits - 1))) ++bits;
    SwfBitWriter writer;
    writer.Put(bits, 5);
    for (int value : {info.xMin, info.xMax, info.yMin, info.yMax})
        writer.Put(value, bits);
    return writer.Bytes();
}

// A short tag packs code and length into one 16-bit word with the code in the top ten bits. From a
// length of 0x3F up, the length bits hold 0x3F and a 32-bit length follows. E.g. ShowFrame with no
// body gives (1 << 6) | 0 = 0x0040.
QByteArray Tag(int code, const QByteArray& body = {}) {
    QByteArray out;
    if (body.size() < 0x3F) {
        AppendU16(out, quint16((code << 6) | body.size()));
    } else {
        AppendU16(out, quint16((code << 6) | 0x3F));
        AppendU32(out, quint32(body.size()));
    }
    return out + body;
}

QByteArray Script(const QString& targetUrl) {
    ActionWriter get;  // return _level1[p]
    get.GetVariable(QStringLiteral("_level1"));
    get.GetVariable(QStringLiteral("p"));
    get.Op(kGetMember);
    get.Op(kReturn);

    // One argument and its count 1, then the object and the method name, so CallMethod calls
    // _level1[m](a) and Return hands its result back to the page.
    ActionWriter call;  // return _level1[m](a)
    call.GetVariable(QStringLiteral("a"));
    call.PushInt(1);
    call.GetVariable(QStringLiteral("_level1"));
    call.GetVariable(QStringLiteral("m"));
    call.Op(kCallMethod);
    call.Op(kReturn);

    // Each DefineFunction leaves its function on the stack just before the AddCallback that
    // consumes it as an argument, so every define must come directly before its register.
    ActionWriter main;
    main.DefineFunction({"p"}, get.Code());
    main.AddCallback(SwfWrapper::kGetCallback);
    main.DefineFunction({"m", "a"}, call.Code());
    main.AddCallback(SwfWrapper::kCallCallback);
    // loadMovieNum(targetUrl, 1): a window target named _levelN means that level.
    main.PushString(targetUrl);
    main.PushString(QStringLiteral("_level1"));
    main.Op(kGetUrl2, QByteArray(1, '\0'));
    // Stop keeps the wrapper on its one frame; End closes the action block.
    main.Op(kStop);
    main.Op(kEnd);
    return main.Code();
}

}  // namespace

QByteArray SwfWrapper::Build(const SwfInfo& target, const QString& targetUrl) {
    // A target without a background colour gets opaque white. The tag takes only red, green and
    // blue, so the alpha byte of the QRgb layout is dropped.
    const quint32 background = target.background.value_or(SwfInfo::Opaque(255, 255, 255));
    QByteArray colour;
    colour.append(char(background >> 16 & 0xff));
    colour.append(char(background >> 8 & 0xff));
    colour.append(char(background & 0xff));

    QByteArray body = Rect(target);
    // The rate is copied as-is in its 8.8 form.
    AppendU16(body, target.frameRate);
    AppendU16(body, 1);
    QByteArray attributes;
    // A zero attribute word leaves every flag cleared.
    AppendU32(attributes, 0);
    body += Tag(kTagFileAttributes, attributes);
    body += Tag(kTagSetBackgroundColor, colour);
    body += Tag(kTagDoAction, Script(targetUrl));
    body += Tag(kTagShowFrame);
    body += Tag(kTagEnd);

    // FWS marks an uncompressed movie. The length after it counts the whole file, including the 8
    // header bytes (signature, version byte and this length).
    QByteArray file("FWS");
    file.append(char(kWrapperVersion));
    AppendU32(file, quint32(8 + body.size()));
    return file + body;
}
