// SPDX-License-Identifier: GPL-3.0-or-later
// The report as an .xlsx file, with libxlsxwriter in its constant-memory mode: each row goes
// to a temporary file as it is written, so a class of any size takes the memory of a row.

#include "verify_xlsx.h"

#include "verify_output.h"
#include "verify_texts.h"

#include <xlsxwriter.h>

#include <QFile>

#include <algorithm>

namespace VerifyXlsx {

using VerifyReport::Cell;
using VerifyReport::CellText;
using VerifyReport::Figures;
using VerifyReport::Report;
using VerifyReport::Status;
using VerifyTexts::Text;
using VerifyTexts::Tr;

namespace {

// The figures' sheet: the lines of the figures, the table of the mean and the distribution
// of each task's mistakes, and a bar chart of the means.
void WriteFigures(lxw_workbook* workbook, const Figures& figures, lxw_format* heading) {
    // Kept in a variable because the chart's ranges further down name this sheet again.
    const QByteArray name = Tr(Text::FiguresSheetName).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.constData());
    const QStringList lines = VerifyOutput::FiguresLines(figures);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    // value() gives an empty text for a line that is not in the list, where an index would have to
    // be valid.
    worksheet_write_string(sheet, 0, 0, lines.value(0).toUtf8().constData(), bold);
    worksheet_write_string(sheet, 1, 0, lines.value(1).toUtf8().constData(), nullptr);
    // Rows count from 0: the two lines above take rows 0 and 1, row 2 stays blank, and the table's
    // heading is row 3.
    constexpr lxw_row_t kTasks = 3;
    worksheet_write_string(sheet, kTasks, 0, Tr(Text::FiguresTask).toUtf8().constData(), heading);
    // Column 0 holds the labels, so a task's number is also its column; the arrays count from 0,
    // hence task - 1 below.
    for (lxw_col_t task = 1; task <= 9; ++task) {
        worksheet_write_number(sheet, kTasks, task, task, heading);
    }
    worksheet_write_string(sheet, kTasks + 1, 0, Tr(Text::FiguresMean).toUtf8().constData(),
                           nullptr);
    lxw_format* decimals = workbook_add_format(workbook);
    format_set_num_format(decimals, "0.00");
    for (lxw_col_t task = 1; task <= 9; ++task) {
        // With nobody counted there is no mean to show, so the row keeps its label alone.
        if (figures.counted > 0) {
            worksheet_write_number(sheet, kTasks + 1, task, figures.mean[task - 1], decimals);
        }
    }
    // The highest number of mistakes that occurs in any task. Rows past it would hold nothing but
    // zeros and are left out, while a zero row below it stays.
    std::size_t most = 0;
    for (const auto& counts : figures.distribution) {
        for (std::size_t k = 0; k < counts.size(); ++k) {
            most = counts[k] > 0 ? std::max(most, k) : most;
        }
    }
    lxw_row_t row = kTasks + 2;
    // With most = 3 the rows 5 to 8 are written and row ends at 9; with nobody counted it stays at
    // 5. Each task's counts must reach index most.
    for (std::size_t k = 0; figures.counted > 0 && k <= most; ++k, ++row) {
        worksheet_write_string(
            sheet, row, 0,
            Tr(Text::FiguresDistribution).arg(QString::number(k)).toUtf8().constData(), nullptr);
        for (lxw_col_t task = 1; task <= 9; ++task) {
            worksheet_write_number(sheet, row, task, figures.distribution[task - 1][k], nullptr);
        }
    }
    worksheet_set_column(sheet, 0, 0, 34, nullptr);
    worksheet_set_column(sheet, 1, 9, 7, nullptr);

    lxw_chart* chart = workbook_add_chart(workbook, LXW_CHART_COLUMN);
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    // Both ranges include their ends: the task numbers in B4:J4 are the categories, the means in
    // B5:J5 the values.
    chart_series_set_categories(series, name.constData(), kTasks, 1, kTasks, 9);
    chart_series_set_values(series, name.constData(), kTasks + 1, 1, kTasks + 1, 9);
    const QByteArray mean = Tr(Text::FiguresMean).toUtf8();
    chart_series_set_name(series, mean.constData());
    const QByteArray title = Tr(Text::FiguresChartTitle).toUtf8();
    chart_title_set_name(chart, title.constData());
    const QByteArray task = Tr(Text::FiguresTask).toUtf8();
    chart_axis_set_name(chart->x_axis, task.constData());
    const QByteArray mistakes = Tr(Text::FiguresMistakes).toUtf8();
    chart_axis_set_name(chart->y_axis, mistakes.constData());
    chart_axis_set_min(chart->y_axis, 0);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    // One blank row is left between the table, however long it came out, and the chart.
    worksheet_insert_chart(sheet, row + 1, 0, chart);
}

} // namespace

// The rows are gone through twice, once to measure the columns and once to write them; the figures
// follow, and closing comes last because it produces the finished file.
QString Write(const Report& report, const std::optional<Figures>& figures, const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
    if (workbook == nullptr) {
        // Any text that is not empty tells the caller of a failure; no workbook exists here to ask
        // for a reason.
        return QStringLiteral("libxlsxwriter");
    }
    const QByteArray sheetName = Tr(Text::SheetName).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetName.constData());
    // Formats belong to the workbook, not to a sheet, so the figures' sheet can use this one too.
    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    format_set_bottom(heading, LXW_BORDER_THIN);
    lxw_format* flagged = workbook_add_format(workbook);
    format_set_font_color(flagged, LXW_COLOR_RED);

    // The widths first: in constant-memory mode each row is written once, in order.
    QList<qsizetype> widths;
    // Starting from the titles keeps a column at least as wide as its heading, even when the
    // report has no rows.
    for (const QString& title : report.titles) {
        widths.append(title.size());
    }
    for (qsizetype r = 0; r < report.Size(); ++r) {
        const QList<Cell> row = report.Row(r);
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c) {
            widths[c] = std::max(widths[c], CellText(row[c]).size());
        }
    }
    for (qsizetype c = 0; c < widths.size(); ++c) {
        // Two characters of room, and a limit on long texts: 12 characters give a width of 14, 200
        // give 82.
        const double width = static_cast<double>(std::min<qsizetype>(widths[c], 80)) + 2;
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width,
                             nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    // The last row is Size() and not Size() - 1, since the heading takes row 0: 25 rows fill 1 to
    // 25.
    worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(report.Size()),
                         static_cast<lxw_col_t>(report.titles.size() - 1));

    for (qsizetype c = 0; c < report.titles.size(); ++c) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c),
                               report.titles[c].toUtf8().constData(), heading);
    }
    for (qsizetype r = 0; r < report.Size(); ++r) {
        const QList<Cell> row = report.Row(r);
        const auto at = static_cast<lxw_row_t>(r + 1);
        lxw_format* format = nullptr;
        // Only a report with a roster marks rows: a status other than Ok turns the whole row's
        // text red. A null format means the default look.
        if (report.roster && report.statuses.value(r) != Status::Ok) {
            format = flagged;
        }
        for (qsizetype c = 0; c < row.size(); ++c) {
            const auto column = static_cast<lxw_col_t>(c);
            const Cell& cell = row[c];
            // An int stays a number, so that the spreadsheet can sort and sum it. An empty text
            // writes no cell at all.
            if (const auto* number = std::get_if<int>(&cell)) {
                worksheet_write_number(sheet, at, column, *number, format);
            } else if (const auto* text = std::get_if<QString>(&cell);
                       text != nullptr && !text->isEmpty()) {
                worksheet_write_string(sheet, at, column, text->toUtf8().constData(), format);
            }
        }
    }
    if (figures) {
        WriteFigures(workbook, *figures, heading);
    }
    // Closing packs the sheets into the file at the path, so a full disk or a refused path shows
    // up here. It also frees the workbook with its sheets and formats; none may be used
    // afterwards.
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        return QString::fromUtf8(lxw_strerror(error));
    }
    return {};
}

} // namespace VerifyXlsx
