// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt PDF layer of the help window with a generated help document: pages as a reader
// counts them, kept in range, shown also when asked for while the window was hidden;
// a file that cannot be opened shown as a message; the reader's keys.

#include "help_windows/qt_pdf_viewer.h"

#include "catalogue/program_texts.h"

#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

QString RunText(ProgramText text) {
    return Text(text);
}

QString HelpDocument() {
    return QDir::currentPath() + QStringLiteral("/Help_hu.pdf");
}

// The view has drawn text: more than a handful of colours in its area.
int Colours(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

} // namespace

class TestPdfViewer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo::exists(HelpDocument()),
                 "the window tests run in the stage folder, with the help documents built");
    }

    void showsTheAskedPageOfAGeneratedDocument() {
        QtPdfViewer viewer(&RunText);
        viewer.resize(865, 609);
        QVERIFY(viewer.LoadFile(HelpDocument()));
        // Asked for while hidden, as the help window does at its first opening.
        viewer.setCurrentPage(4);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QTRY_COMPARE(viewer.CurrentPage(), 4);
        QCOMPARE(viewer.View()->pageNavigator()->currentPage(), 3);
        QVERIFY(viewer.View()->isVisible());
        QVERIFY(!viewer.Message()->isVisible());
        QVERIFY(viewer.View()->verticalScrollBar()->value() > 0);
        // The page is rendered, not a blank area.
        QTRY_VERIFY(Colours(viewer.View()->viewport()) > 20);
        // Still there once the event loop has run a while (no later layout moves it).
        QTest::qWait(100);
        QCOMPARE(viewer.CurrentPage(), 4);
    }

    void pagesAreKeptInRange_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("shown");
        QTest::newRow("first") << 1 << 1;
        QTest::newRow("topic 3") << 7 << 7;
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -5 << 1;
        QTest::newRow("past the end") << 99 << -1;
    }
    void pagesAreKeptInRange() {
        QFETCH(int, asked);
        QFETCH(int, shown);
        QtPdfViewer viewer(&RunText);
        viewer.resize(865, 609);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.LoadFile(HelpDocument()));
        const int count = viewer.Document()->pageCount();
        viewer.setCurrentPage(asked);
        QTRY_COMPARE(viewer.CurrentPage(), shown > 0 ? shown : count);
    }

    void theSamePageAgainAfterScrolling() {
        QtPdfViewer viewer(&RunText);
        viewer.resize(865, 609);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.LoadFile(HelpDocument()));
        viewer.setCurrentPage(3);
        QTRY_COMPARE(viewer.CurrentPage(), 3);
        const int top = viewer.View()->verticalScrollBar()->value();
        viewer.View()->verticalScrollBar()->setValue(top + 200);
        // Reloading and asking for the page it is on puts its top back in view.
        QVERIFY(viewer.LoadFile(HelpDocument()));
        viewer.setCurrentPage(3);
        QTRY_COMPARE(viewer.View()->verticalScrollBar()->value(), top);
    }

    void aFileThatCannotBeOpenedShowsAMessage_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("heading");
        const QByteArray notPdf("this is no PDF document\n");
        QTest::newRow("missing") << QByteArray() << "A fájl nem létezik" << false
                                 << "Fájlbetöltési hiba.";
        QTest::newRow("not a PDF")
            << notPdf << "nem PDF-dokumentum" << false << "Fájlbetöltési hiba.";
        QTest::newRow("missing, English run")
            << QByteArray() << "does not exist" << true << "File load error.";
        QTest::newRow("not a PDF, English run")
            << notPdf << "not a PDF" << true << "File load error.";
    }
    void aFileThatCannotBeOpenedShowsAMessage() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QFETCH(bool, english);
        QFETCH(QString, heading);
        // The message is in the run's language, whatever the file's name says.
        SetRunLanguage(english ? RunLanguage::English : RunLanguage::Hungarian);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Help_hu.pdf"));
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QtPdfViewer viewer(&RunText);
        viewer.resize(865, 609);
        QVERIFY(!viewer.LoadFile(path));
        viewer.setCurrentPage(3); // the help goes on to set the page: nothing happens
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.Message()->isVisible());
        QVERIFY(!viewer.View()->isVisible());
        const QString text = viewer.Message()->text();
        SetRunLanguage(RunLanguage::Hungarian);
        QVERIFY2(text.contains(heading), qPrintable(text));
        QVERIFY(text.contains(path));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QCOMPARE(viewer.CurrentPage(), 0);

        // A good file afterwards shows its pages again.
        QVERIFY(viewer.LoadFile(HelpDocument()));
        viewer.setCurrentPage(3);
        QVERIFY(viewer.View()->isVisible());
        QVERIFY(!viewer.Message()->isVisible());
        QTRY_COMPARE(viewer.CurrentPage(), 3);
    }

    void readerKeys() {
        QtPdfViewer viewer(&RunText);
        viewer.resize(865, 609);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        QVERIFY(viewer.LoadFile(HelpDocument()));
        viewer.setCurrentPage(1);
        QScrollBar* bar = viewer.View()->verticalScrollBar();
        QTRY_COMPARE(bar->value(), 0);
        QTest::keyClick(viewer.View(), Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);
        QTest::keyClick(viewer.View(), Qt::Key_End);
        QCOMPARE(viewer.CurrentPage(), viewer.Document()->pageCount());
        QTest::keyClick(viewer.View(), Qt::Key_Home);
        QCOMPARE(bar->value(), 0);

        // Zoom in and back to the text column filling the width.
        const double column = viewer.View()->zoomFactor();
        QCOMPARE(column, viewer.ColumnZoom());
        QTest::keyClick(viewer.View(), Qt::Key_Plus, Qt::ControlModifier);
        const double zoomed = viewer.View()->zoomFactor();
        QVERIFY(zoomed > column);
        QTest::keyClick(viewer.View(), Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(viewer.View()->zoomFactor() < zoomed);
        QTest::keyClick(viewer.View(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(viewer.View()->zoomFactor(), column);
    }

    // A zoom keeps the part of the page in the middle of the view where it was, on any
    // page, in and out, by the keys and by the bar's buttons alike.
    void zoomKeepsThePartInView_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("down"); // how far down the page the view's middle is
        QTest::addColumn<int>("key");
        QTest::newRow("page 4, middle, in") << 4 << 0.5 << int(Qt::Key_Plus);
        QTest::newRow("page 4, low, in") << 4 << 0.8 << int(Qt::Key_Plus);
        QTest::newRow("page 4, middle, out") << 4 << 0.5 << int(Qt::Key_Minus);
        QTest::newRow("page 2, high, in") << 2 << 0.25 << int(Qt::Key_Plus);
        QTest::newRow("page 7, middle, in twice") << 7 << 0.5 << int(Qt::Key_Equal);
    }
    void zoomKeepsThePartInView() {
        QFETCH(int, page);
        QFETCH(double, down);
        QFETCH(int, key);
        QtPdfViewer viewer(&RunText);
        viewer.resize(865, 609);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        QVERIFY(viewer.LoadFile(HelpDocument()));
        QPdfView* view = viewer.View();
        QScrollBar* bar = view->verticalScrollBar();
        // Where the middle of the view lies, as a page and how far down it: the pages are
        // stacked from the document's margin with the view's gap between them.
        const double pixelsPerPoint = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 72.0;
        const auto pageTop = [&](int p) {
            double y = view->documentMargins().top();
            for (int i = 0; i < p - 1; ++i) {
                y += viewer.Document()->pagePointSize(i).height() * view->zoomFactor() *
                         pixelsPerPoint +
                     view->pageSpacing();
            }
            return y;
        };
        const auto pageHeight = [&](int p) {
            return viewer.Document()->pagePointSize(p - 1).height() * view->zoomFactor() *
                   pixelsPerPoint;
        };
        const auto middle = [&] { return bar->value() + view->viewport()->height() / 2.0; };
        viewer.setCurrentPage(page);
        QTRY_COMPARE(viewer.CurrentPage(), page);
        bar->setValue(static_cast<int>(pageTop(page) + down * pageHeight(page) -
                                       view->viewport()->height() / 2.0));
        const double before = (middle() - pageTop(page)) / pageHeight(page);
        QVERIFY(std::abs(before - down) < 0.01);
        const double zoom = view->zoomFactor();

        QTest::keyClick(view, Qt::Key(key), Qt::ControlModifier);
        if (key == Qt::Key_Equal) {
            QTest::keyClick(view, Qt::Key(key), Qt::ControlModifier);
        }
        QVERIFY(key == Qt::Key_Minus ? view->zoomFactor() < zoom : view->zoomFactor() > zoom);
        const double after = (middle() - pageTop(page)) / pageHeight(page);
        QVERIFY2(std::abs(after - before) < 0.01,
                 qPrintable(QStringLiteral("the middle of the view was %1 down page %2, is %3")
                                .arg(before)
                                .arg(page)
                                .arg(after)));
        // Still so once the view has laid out and painted its pages.
        QTest::qWait(100);
        QVERIFY(std::abs((middle() - pageTop(page)) / pageHeight(page) - before) < 0.01);
    }
};

QTEST_MAIN(TestPdfViewer)
#include "test_pdf_viewer.moc"
