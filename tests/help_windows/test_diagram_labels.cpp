// SPDX-License-Identifier: GPL-3.0-or-later
// The diagrams of the help can be read in the help window as it opens, and those of the
// worked solution in the solution's window as it opens: every word and number a diagram
// writes, subscripts included, is at least 9 pixels high at 96 dpi at the window's opening
// zoom, the digits of its labels too, and each is dark on the light ground behind it
// (contrast at least 4.5 : 1).
//
// The diagrams are drawn onto a recording device: it keeps every text run with its font,
// colour and place, and paints everything else into an image, which gives the ground
// under each run.

#include "teaching/documents/diagrams.h"
#include "teaching/documents/help_document.h"
#include "teaching/documents/help_sources.h"
#include "teaching/documents/solution.h"
#include "help_windows/help_form.h"
#include "help_windows/pdf_viewer.h"
#include "help_windows/solution_form.h"
#include "sim/generation.h"
#include "sim/random_source.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfView>
#include <QScreen>
#include <QtTest>

#include <cmath>
#include <map>

Q_DECLARE_METATYPE(HelpArt::Language)

namespace {

// Device units are points; the ground is painted Scale pixels to the point.
constexpr double Scale = 4;

struct Run {
    QString text;
    QFont font;
    double points = 0; // the font's size on the page
    QColor ink;
    QRectF box; // on the page, in points
};

class RecordingEngine final : public QPaintEngine {
public:
    explicit RecordingEngine(QSize points)
        : QPaintEngine(QPaintEngine::AllFeatures),
          m_ground(static_cast<int>(points.width() * Scale),
                   static_cast<int>(points.height() * Scale), QImage::Format_RGB32) {
        m_ground.fill(Qt::white); // the page
    }

    bool begin(QPaintDevice*) override {
        m_painter.begin(&m_ground);
        m_painter.setRenderHint(QPainter::Antialiasing);
        return true;
    }
    bool end() override { return m_painter.end(); }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen) {
            m_pen = state.pen();
        }
        if (flags & DirtyBrush) {
            m_brush = state.brush();
        }
        if (flags & DirtyTransform) {
            m_transform = state.transform();
        }
        if (flags & DirtyOpacity) {
            m_opacity = state.opacity();
        }
    }

    void drawPath(const QPainterPath& path) override {
        Prepare();
        m_painter.drawPath(path);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        Prepare();
        if (mode == PolylineMode) {
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawPolyline(points, count);
        } else {
            m_painter.drawPolygon(points, count,
                                  mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        }
    }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
        Prepare();
        m_painter.drawPixmap(r, pixmap, source);
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QFont font = item.font();
        const double size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
        const double scale = std::sqrt(std::abs(m_transform.determinant()));
        const QRectF local(at.x(), at.y() - item.ascent(), item.width(),
                           item.ascent() + item.descent());
        m_runs.push_back(
            {item.text(), font, size * scale, m_pen.color(), m_transform.mapRect(local)});
    }

    const std::vector<Run>& Runs() const { return m_runs; }

    // The colour most of the ground under a box has: what the text stands on.
    QColor GroundUnder(const QRectF& box) const {
        std::map<QRgb, int> count;
        const QRect pixels =
            QRectF(box.left() * Scale, box.top() * Scale, box.width() * Scale, box.height() * Scale)
                .toAlignedRect()
                .intersected(m_ground.rect());
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                ++count[m_ground.pixel(x, y)];
            }
        }
        QRgb most = qRgb(255, 255, 255);
        int best = -1;
        for (const auto& [rgb, n] : count) {
            if (n > best) {
                best = n;
                most = rgb;
            }
        }
        return QColor(most);
    }

private:
    void Prepare() {
        m_painter.setTransform(m_transform * QTransform::fromScale(Scale, Scale));
        m_painter.setPen(m_pen);
        m_painter.setBrush(m_brush);
        m_painter.setOpacity(m_opacity);
    }

    QImage m_ground;
    QPainter m_painter;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    double m_opacity = 1;
    std::vector<Run> m_runs;
};

// A page-sized device at 72 dots per inch, as the documents are laid out.
class RecordingDevice final : public QPaintDevice {
public:
    explicit RecordingDevice(QSize points) : m_size(points), m_engine(points) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingEngine& Engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return qRound(m_size.width() * 25.4 / 72);
        case PdmHeightMM:
            return qRound(m_size.height() * 25.4 / 72);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize m_size;
    mutable RecordingEngine m_engine;
};

double Luminance(const QColor& c) {
    auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The texts of a diagram in a language, as the document gives them.
HelpArt::DiagramTexts Texts(HelpArt::Language language) {
    const HelpArt::HelpSource source = HelpArt::LanguageHelpSource(language);
    const auto phrases = HelpArt::ReadPhrases(source.text);
    HelpArt::DiagramTexts t;
    t.mainRoad = source.captions.Line(24);
    t.minorRoad = source.captions.Line(25);
    t.time = phrases.at(QStringLiteral("diagram.time"));
    t.vehicles = phrases.at(QStringLiteral("diagram.vehicles"));
    t.queue = phrases.at(QStringLiteral("diagram.queue"));
    t.arrival = phrases.at(QStringLiteral("diagram.arrival"));
    t.entry = phrases.at(QStringLiteral("diagram.entry"));
    t.waiting = phrases.at(QStringLiteral("diagram.waiting"));
    t.period = phrases.at(QStringLiteral("diagram.period"));
    t.rest = phrases.at(QStringLiteral("diagram.rest"));
    t.separator = source.separator;
    return t;
}

// The zoom at which the help window opens, with the document shown.
double OpeningZoom() {
    THelpForm form;
    PdfViewer& viewer = form.Viewer();
    viewer.LoadFile(QDir::currentPath() + QStringLiteral("/Help_en.pdf"));
    viewer.setCurrentPage(5);
    auto* view = viewer.Widget()->findChild<QPdfView*>(QStringLiteral("PdfView"));
    if (!view) {
        return 0;
    }
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return 0;
    }
    QTest::qWait(50);
    return view->zoomFactor();
}

// The zoom at which the worked solution's window opens, with a solution shown.
double SolutionOpeningZoom(const QByteArray& pdf) {
    TSolutionForm form;
    PdfViewer& viewer = form.Viewer();
    if (!viewer.LoadData(pdf)) {
        return 0;
    }
    viewer.setCurrentPage(0);
    auto* view = viewer.Widget()->findChild<QPdfView*>(QStringLiteral("PdfView"));
    if (!view) {
        return 0;
    }
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return 0;
    }
    QTest::qWait(50);
    return view->zoomFactor();
}

// The help's own situation, and a few generated ones for other spacings.
std::vector<HelpWork::Working> Situations() {
    std::vector<HelpWork::Working> situations{HelpArt::HelpExampleSituation().working};
    EngineRandomSource random(7);
    for (int k = 0; k < 6; ++k) {
        Scenario s;
        ExpectedAnswerTable expected;
        GenerateScenario(s, expected, random);
        situations.push_back(HelpArt::WorkedSituation(s, expected).working);
    }
    return situations;
}

struct Measure {
    int runs = 0;
    double smallest = 1e9;
    double lowestContrast = 1e9;
};

// Draws the diagram as a page would at the given scale and checks every text it writes at
// the given pixels per page point; false (with the test failed) at the first that fails.
bool CheckDiagram(HelpArt::Diagram diagram, const HelpWork::Working& w,
                  const HelpArt::DiagramTexts& texts, double pixels, Measure& m) {
    const double width = HelpArt::PageFrame::BodyWidth - 2;
    const double height = HelpArt::DiagramHeight(diagram, width, texts.scale);
    RecordingDevice device(QSize(static_cast<int>(width) + 20, static_cast<int>(height) + 20));
    {
        QPainter painter(&device);
        HelpArt::DrawDiagram(painter, QRectF(10, 10, width, height), diagram, w, texts);
    }
    for (const Run& run : device.Engine().Runs()) {
        if (run.text.trimmed().isEmpty()) {
            continue;
        }
        ++m.runs;
        const QString where = QStringLiteral("diagram %1, \"%2\" at %3 pt")
                                  .arg(int(diagram))
                                  .arg(run.text)
                                  .arg(run.points);
        // Every glyph, a subscript too: its character height in pixels.
        const double glyphs = run.points * pixels;
        m.smallest = std::min(m.smallest, glyphs);
        if (glyphs < 9) {
            QTest::qFail(qPrintable(where + QStringLiteral(": %1 px").arg(glyphs)), __FILE__,
                         __LINE__);
            return false;
        }
        // The labels themselves (not the subscripts of a formula): their digits.
        if (run.points >= HelpArt::SmallestLabelPoints * texts.scale) {
            // The outlines' height, as the page renders them.
            QFont font = run.font;
            font.setPixelSize(1000);
            QPainterPath outline;
            outline.addText(0, 0, font, QStringLiteral("0123456789"));
            const double digits = outline.boundingRect().height() / 1000 * run.points * pixels;
            if (digits < 9) {
                QTest::qFail(qPrintable(where + QStringLiteral(": digits %1 px").arg(digits)),
                             __FILE__, __LINE__);
                return false;
            }
        }
        const QColor ground = device.Engine().GroundUnder(run.box);
        const double contrast = Contrast(run.ink, ground);
        m.lowestContrast = std::min(m.lowestContrast, contrast);
        if (contrast < 4.5 || Luminance(run.ink) >= Luminance(ground)) {
            QTest::qFail(qPrintable(where + QStringLiteral(": %1 on %2, %3 : 1")
                                                .arg(run.ink.name(), ground.name())
                                                .arg(contrast)),
                         __FILE__, __LINE__);
            return false;
        }
    }
    return true;
}

} // namespace

class TestDiagramLabels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo::exists(QStringLiteral("Help_en.pdf")),
                 "the window tests run in the stage folder, with the help documents built");
        // The platform the test runs on shows the pages at 96 dpi, as the measure is meant.
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
    }

    void readableAtTheOpeningZoom() {
        const double zoom = OpeningZoom();
        QVERIFY(zoom > 0);
        // Pixels per point of the page in the window at 96 dpi.
        const double pixels = zoom * 96.0 / 72.0;

        Measure m;
        for (HelpArt::Language language : HelpArt::Languages()) {
            const HelpArt::DiagramTexts texts = Texts(language);
            for (const HelpWork::Working& w : Situations()) {
                for (HelpArt::Diagram diagram :
                     {HelpArt::Diagram::Junction, HelpArt::Diagram::Arrivals,
                      HelpArt::Diagram::GapAcceptance, HelpArt::Diagram::PossibleEntries}) {
                    if (!CheckDiagram(diagram, w, texts, pixels, m)) {
                        return;
                    }
                }
            }
        }
        QVERIFY(m.runs > 500);
        qInfo("opening zoom %.3f; %d text runs; the smallest %.2f px high; lowest contrast "
              "%.2f : 1",
              zoom, m.runs, m.smallest, m.lowestContrast);
    }

    // The worked solution of each task kind, in both languages, in its own window as it
    // opens: its diagram, drawn at the solution's scale, reads as the help's do.
    void readableInTheSolutionWindow_data() {
        QTest::addColumn<HelpArt::Language>("language");
        QTest::addColumn<int>("kind");
        for (HelpArt::Language language : HelpArt::Languages()) {
            for (int kind = 1; kind <= 3; ++kind) {
                QTest::addRow("%s, task %d",
                              language == HelpArt::Language::Hungarian ? "Hungarian" : "English",
                              kind)
                    << language << kind;
            }
        }
    }
    void readableInTheSolutionWindow() {
        QFETCH(HelpArt::Language, language);
        QFETCH(int, kind);
        const CaptionCatalogue captions = HelpArt::LanguageCaptions(language);
        EngineRandomSource random(11);
        Scenario scenario;
        ExpectedAnswerTable expected;
        GenerateScenario(scenario, expected, random);
        HelpArt::SolutionRequest request;
        request.scenario = &scenario;
        request.expected = &expected;
        request.kind = kind;
        request.language = language;
        request.captions = &captions;
        request.separator = HelpArt::DecimalSeparator(language);
        const QByteArray pdf = HelpArt::SolutionPdf(request);
        QVERIFY(pdf.startsWith("%PDF"));
        const double zoom = SolutionOpeningZoom(pdf);
        QVERIFY2(zoom > 0, "the solution window shows its document");
        const double pixels = zoom * 96.0 / 72.0;

        HelpArt::DiagramTexts texts = Texts(language);
        texts.scale = HelpArt::SolutionDiagramScale;
        const HelpArt::Diagram diagram = kind == 1   ? HelpArt::Diagram::Arrivals
                                         : kind == 2 ? HelpArt::Diagram::GapAcceptance
                                                     : HelpArt::Diagram::PossibleEntries;
        std::vector<HelpWork::Working> situations = Situations();
        situations.push_back(HelpArt::WorkedSituation(scenario, expected).working);
        Measure m;
        for (const HelpWork::Working& w : situations) {
            if (!CheckDiagram(diagram, w, texts, pixels, m)) {
                return;
            }
        }
        QVERIFY(m.runs > 50);
        qInfo("opening zoom %.3f; %d text runs; the smallest %.2f px high; lowest contrast "
              "%.2f : 1",
              zoom, m.runs, m.smallest, m.lowestContrast);
    }

    // Every arrival of the task-1 diagram carries its time, however close the arrivals come:
    // the main road's above its lane, the minor road's above its own, in situations of many
    // spacings, as the help draws it and as the worked solution does, larger.
    void everyArrivalIsLabelled_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("help") << 1.0;
        QTest::newRow("worked solution") << HelpArt::SolutionDiagramScale;
    }
    void everyArrivalIsLabelled() {
        QFETCH(double, scale);
        int situations = 0;
        for (HelpArt::Language language : HelpArt::Languages()) {
            HelpArt::DiagramTexts texts = Texts(language);
            texts.scale = scale;
            const double width = HelpArt::PageFrame::BodyWidth - 2;
            const double height = HelpArt::DiagramHeight(HelpArt::Diagram::Arrivals, width, scale);
            for (std::uint64_t seed = 1; seed <= 1500; ++seed) {
                EngineRandomSource random(seed);
                Scenario s;
                ExpectedAnswerTable expected;
                GenerateScenario(s, expected, random);
                const HelpWork::Working w = HelpArt::WorkedSituation(s, expected).working;
                RecordingDevice device(
                    QSize(static_cast<int>(width) + 20, static_cast<int>(height) + 20));
                {
                    QPainter painter(&device);
                    HelpArt::DrawDiagram(painter, QRectF(10, 10, width, height),
                                         HelpArt::Diagram::Arrivals, w, texts);
                }
                const std::vector<Run>& runs = device.Engine().Runs();
                auto caption = [&](const QString& name) -> const Run* {
                    for (const Run& run : runs) {
                        if (run.text == name) {
                            return &run;
                        }
                    }
                    return nullptr;
                };
                const Run* main = caption(texts.mainRoad);
                const Run* minor = caption(texts.minorRoad);
                QVERIFY(main != nullptr && minor != nullptr);
                QStringList mainLabels, minorLabels, mainTimes, minorTimes;
                for (const Run& run : runs) {
                    if (run.ink == main->ink && run.box.bottom() < main->box.top() + 1) {
                        mainLabels << run.text;
                    }
                    if (run.ink == minor->ink && run.box.bottom() < minor->box.top() + 1 &&
                        run.box.top() > main->box.bottom()) {
                        minorLabels << run.text;
                    }
                }
                for (int i = 1; i <= 16; ++i) {
                    mainTimes << QString::fromStdString(
                        HelpWork::FormatTenths(w.main[i], texts.separator));
                }
                for (int j = 1; j <= 5; ++j) {
                    minorTimes << QString::fromStdString(
                        HelpWork::FormatTenths(w.minor[j], texts.separator));
                }
                mainLabels.sort();
                minorLabels.sort();
                mainTimes.sort();
                minorTimes.sort();
                const QString where = QStringLiteral("seed %1: ").arg(seed);
                QVERIFY2(mainLabels == mainTimes,
                         qPrintable(where + mainLabels.join(QLatin1Char(' ')) +
                                    QStringLiteral(" / ") + mainTimes.join(QLatin1Char(' '))));
                QVERIFY2(minorLabels == minorTimes,
                         qPrintable(where + minorLabels.join(QLatin1Char(' ')) +
                                    QStringLiteral(" / ") + minorTimes.join(QLatin1Char(' '))));
                ++situations;
            }
        }
        QCOMPARE(situations, 3000);
    }
};

QTEST_MAIN(TestDiagramLabels)
#include "test_diagram_labels.moc"
