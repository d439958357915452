#pragma once
// The interface texts: the lines of one language file, looked up by 0-based line number.
// The file holds code page 1250 bytes; they are kept as read and decoded for display.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class CaptionCatalogue {
public:
    // The file for the program's arguments (arguments[0] is the program): the English
    // catalogue when the first argument is exactly "English", else the Hungarian one,
    // under res/ of the given directory.
    static QString FileFor(const QStringList& arguments, const QString& currentDirectory);
    // The language of that file: "en" or "hu".
    static QString LanguageFor(const QStringList& arguments);

    // Cuts text into lines at CR LF, CR or LF; a NUL byte ends the text; a line end at
    // the very end makes no further empty line.
    static QList<QByteArray> SplitLines(const QByteArray& bytes);

    // Loads the file for the arguments from the process's current directory. On failure
    // the catalogue is empty and false is returned; the caller reports it.
    bool Load(const QStringList& arguments);
    bool LoadFile(const QString& path);
    void Clear() { m_lines.clear(); }

    int Count() const { return static_cast<int>(m_lines.size()); }

    // The bytes of a line; a line the catalogue does not hold throws std::out_of_range.
    const QByteArray& Bytes(int line) const;
    // The line decoded for display.
    QString Line(int line) const;
    // The line with every "#" replaced by the digit.
    QString Substituted(int line, int digit) const;

    // Code page 1250 conversion through Qt's converter, or the Windows API where Qt was
    // built without ICU.
    static QString Decode(const QByteArray& bytes);
    static QByteArray Encode(const QString& text);
    // Whether this build can convert code page 1250 at all.
    static bool ConverterAvailable();

private:
    QList<QByteArray> m_lines;
};

// The program's one catalogue, loaded by the sign-in window's creation.
extern CaptionCatalogue Captions;
