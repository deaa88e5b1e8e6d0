#!/usr/bin/python3
"""Makes and reads .docx files for the Word tests with python-docx (an independent reader
and writer of the format).

  docx_tool.py letter OUT      a letter: a placeholder split over three differently
                               formatted runs, a table with placeholders, a header and a
                               footer with placeholders, a placeholder standing twice
  docx_tool.py insert OUT      a short document to insert: a paragraph, a table, a paragraph
  docx_tool.py picture OUT     a paragraph, a picture (a small PNG), a paragraph
  docx_tool.py template IN OUT IN turned into a template (.dotx content type)
  docx_tool.py dump IN         JSON: body paragraphs (text, runs with bold/italic/underline),
                               tables (cell texts), header and footer paragraph texts
"""
import io
import json
import struct
import sys
import zipfile
import zlib

import docx
from docx.shared import Pt


def letter(out):
    d = docx.Document()
    section = d.sections[0]
    section.header.paragraphs[0].text = "{Company} — письмо"
    section.footer.paragraphs[0].text = "Страница {Page}"
    p = d.add_paragraph()
    p.add_run("Уважаемый ")
    r = p.add_run("{Na")
    r.bold = True
    r = p.add_run("me}")
    r.italic = True
    r = p.add_run(", добрый день!")
    r.underline = True
    d.add_paragraph("Дата: {Date}. Повторим дату: {Date}.")
    t = d.add_table(rows=2, cols=2)
    t.cell(0, 0).text = "Товар"
    t.cell(0, 1).text = "Сумма"
    t.cell(1, 0).text = "{Item}"
    t.cell(1, 1).text = "{Amount}"
    p = d.add_paragraph("С уважением,")
    p.runs[0].font.size = Pt(14)
    d.save(out)


def insert(out):
    d = docx.Document()
    d.add_paragraph("Вставка один")
    t = d.add_table(rows=1, cols=2)
    t.cell(0, 0).text = "A"
    t.cell(0, 1).text = "B"
    d.add_paragraph("Вставка два")
    d.save(out)


def png(width, height):
    """A small red PNG image."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + b"\xff\x00\x00" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def picture(out):
    d = docx.Document()
    d.add_paragraph("До картинки")
    d.add_picture(io.BytesIO(png(8, 8)))
    d.add_paragraph("После картинки")
    d.save(out)


def template(src, out):
    main_type = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"
    tmpl_type = "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"
    with zipfile.ZipFile(src) as zin, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == "[Content_Types].xml":
                data = data.replace(main_type.encode(), tmpl_type.encode())
            zout.writestr(item, data)


def dump(src):
    d = docx.Document(src)
    out = {"paragraphs": [], "tables": [], "header": [], "footer": [],
           "pictures": [len(d.part.related_parts[s._inline.graphic.graphicData.pic.blipFill.blip.embed].blob)
                        for s in d.inline_shapes]}
    for p in d.paragraphs:
        out["paragraphs"].append({
            "text": p.text,
            "runs": [{"text": r.text, "bold": bool(r.bold), "italic": bool(r.italic),
                      "underline": bool(r.underline)} for r in p.runs],
        })
    for t in d.tables:
        out["tables"].append([[c.text for c in row.cells] for row in t.rows])
    for s in d.sections:
        out["header"] += [p.text for p in s.header.paragraphs]
        out["footer"] += [p.text for p in s.footer.paragraphs]
    print(json.dumps(out, ensure_ascii=False))


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "letter":
        letter(sys.argv[2])
    elif command == "insert":
        insert(sys.argv[2])
    elif command == "picture":
        picture(sys.argv[2])
    elif command == "template":
        template(sys.argv[2], sys.argv[3])
    elif command == "dump":
        dump(sys.argv[2])
    else:
        sys.exit("unknown command " + command)
