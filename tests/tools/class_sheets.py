#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Spreadsheets for the class-list tests of kalvoren-tool verify.

  class_sheets.py xlsx OUT     a class list as Excel writes it (openpyxl)
  class_sheets.py ods OUT      the same list as an OpenDocument spreadsheet (zipfile)
  class_sheets.py read OUT     an .xlsx report as JSON: cells with their types, frozen
                               pane, column widths; the values of the second sheet, and
                               the series of each chart as its XML says them

Both lists hold, on their first sheet, a title row, a header row and two students, with a
number column before them, the Neptun code before the name and an empty row between; a
second sheet that must not be read holds another student.
"""

import json
import sys
import zipfile


def write_xlsx(path):
    import openpyxl

    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Hallgatók"
    sheet.append(["Sorszám", "Neptun-kód", "Hallgató neve", "Szak"])
    sheet.append([1, "ABC123", "Kovács Anna", "Közlekedésmérnöki BSc"])
    sheet.append([])
    sheet.append([2, "eo1234", " Érsek Ödön ", "Járműmérnöki BSc"])
    sheet.append([3, 123456, "Számkód Péter", "BSc"])
    other = book.create_sheet("Jegyek")
    other.append(["Neptun", "Név"])
    other.append(["ZZ9999", "Más Valaki"])
    book.save(path)


ODS_CONTENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2">
 <office:body><office:spreadsheet>
  <table:table table:name="Hallgatók">
   <table:table-column table:number-columns-repeated="4"/>
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>Sorszám</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Neptun-kód</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Név</text:p></table:table-cell>
    <table:table-cell table:number-columns-repeated="1021"/>
   </table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>ABC123</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p><text:span>Kovács</text:span><text:s/>Anna</text:p></table:table-cell>
   </table:table-row>
   <table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="4"/></table:table-row>
   <table:table-row>
    <table:table-cell office:value-type="float" office:value="2"><text:p>2</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>EO1234</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Érsek Ödön</text:p></table:table-cell>
   </table:table-row>
   <table:table-row table:number-rows-repeated="1048570"><table:table-cell/></table:table-row>
  </table:table>
  <table:table table:name="Jegyek">
   <table:table-row>
    <table:table-cell office:value-type="string"><text:p>ZZ9999</text:p></table:table-cell>
    <table:table-cell office:value-type="string"><text:p>Más Valaki</text:p></table:table-cell>
   </table:table-row>
  </table:table>
 </office:spreadsheet></office:body>
</office:document-content>
"""

ODS_MANIFEST = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
 <manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
"""


def write_ods(path):
    with zipfile.ZipFile(path, "w") as archive:
        # The media type comes first and is stored, as the format asks.
        archive.writestr(zipfile.ZipInfo("mimetype"),
                         "application/vnd.oasis.opendocument.spreadsheet",
                         compress_type=zipfile.ZIP_STORED)
        archive.writestr("content.xml", ODS_CONTENT, compress_type=zipfile.ZIP_DEFLATED)
        archive.writestr("META-INF/manifest.xml", ODS_MANIFEST,
                         compress_type=zipfile.ZIP_DEFLATED)


def read_xlsx(path):
    import openpyxl

    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    rows = []
    for row in sheet.iter_rows():
        rows.append([{"value": cell.value, "type": type(cell.value).__name__,
                      "bold": bool(cell.font and cell.font.b)} for cell in row])
    widths = {key: dim.width for key, dim in sheet.column_dimensions.items()}
    second = []
    if len(book.worksheets) > 1:
        second = [[cell.value for cell in row] for row in book.worksheets[1].iter_rows()]
    # openpyxl does not load charts: their parts, read as XML.
    import re
    charts = []
    with zipfile.ZipFile(path) as archive:
        for name in sorted(n for n in archive.namelist() if n.startswith("xl/charts/chart")):
            xml = archive.read(name).decode("utf-8")
            charts.append({"type": re.findall(r"<c:(\w+Chart)>", xml),
                           "refs": re.findall(r"<c:f>([^<]*)</c:f>", xml)})
    json.dump({"sheets": book.sheetnames, "freeze": sheet.freeze_panes, "rows": rows,
               "widths": widths, "second": second, "charts": charts}, sys.stdout,
              ensure_ascii=False)


if __name__ == "__main__":
    {"xlsx": write_xlsx, "ods": write_ods, "read": read_xlsx}[sys.argv[1]](sys.argv[2])
