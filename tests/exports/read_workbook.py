"""Reads a quote workbook with openpyxl and prints what a spreadsheet user would see.

One line per cell that holds a value or a fill: coordinate, data type, value (a formula as its
text), number format and fill colour, separated by tabs; then one line per merged range.
"""
import sys

import openpyxl


def main(path):
    book = openpyxl.load_workbook(path)
    sheet = book.active
    print("SHEET\t" + sheet.title)
    for row in sheet.iter_rows():
        for cell in row:
            fill = ""
            if cell.fill is not None and cell.fill.fill_type == "solid":
                fill = str(cell.fill.fgColor.rgb)
            if cell.value is None and not fill:
                continue
            value = "" if cell.value is None else str(cell.value)
            print("\t".join([cell.coordinate, str(cell.data_type), value.replace("\n", " "),
                             str(cell.number_format), fill]))
    for merged in sheet.merged_cells.ranges:
        print("MERGED\t" + str(merged))


if __name__ == "__main__":
    main(sys.argv[1])
