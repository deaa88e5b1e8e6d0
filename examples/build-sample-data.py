#!/usr/bin/env python3
"""Writes the sample.sql of each example project: a few dozen rows in every table, small
pictures and a stored file, all as SQL text (pictures and files as X'..' blob literals).
The engine runs a project's sample.sql once, right after it created a new SQLite database.
Deterministic: the same files come out on every run."""
import random
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


def png(width, height, colour, initial):
    """A small PNG: a coloured square with a lighter block pattern standing for an initial."""
    r, g, b = colour
    rows = []
    bits = (ord(initial) * 2654435761) & 0xFFFF
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            cell = ((x * 4 // width) + 4 * (y * 4 // height)) % 16
            lit = 8 <= x < width - 8 and 8 <= y < height - 8 and (bits >> cell) & 1
            row += bytes((min(255, r + 90), min(255, g + 90), min(255, b + 90)) if lit else (r, g, b))
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def q(text):
    return "NULL" if text is None else "'" + str(text).replace("'", "''") + "'"


def blob(data):
    return "X'" + data.hex().upper() + "'"


def day(rnd, year_from, year_to):
    return "%04d-%02d-%02d 00:00:00.000" % (rnd.randint(year_from, year_to), rnd.randint(1, 12), rnd.randint(1, 28))


FIRST = ["Anna", "Boris", "Clara", "Daniel", "Elena", "Felix", "Greta", "Hugo", "Irina", "Jonas", "Katja",
         "Leon", "Maria", "Nikolai", "Olga", "Pavel", "Rosa", "Stefan", "Tamara", "Viktor", "Wanda", "Yuri"]
LAST = ["Andersen", "Bauer", "Costa", "Dubois", "Evans", "Fischer", "Garcia", "Hansen", "Ivanova", "Jensen",
        "Kowalski", "Lindqvist", "Moreau", "Novak", "O'Neill", "Petrov", "Rossi", "Schmidt", "Tanaka", "Weber"]
PALETTE = [(52, 101, 164), (78, 154, 6), (204, 0, 0), (117, 80, 123), (193, 125, 17), (6, 152, 154)]
CONTRACT = (b"Service contract\n\nThe parties agree on the delivery of the goods listed in the order.\n"
            b"Payment is due within 30 days of the invoice date.\n")


def contacts():
    rnd = random.Random(1)
    out = ["-- Sample rows of the contacts example (written by ../build-sample-data.py)."]
    countries = ["Norway", "Italy", "Ukraine", "Germany", "France", "Spain", "Poland", "Japan"]
    cities = [("Oslo", 1), ("Bergen", 1), ("Rome", 2), ("Milan", 2), ("Kyiv", 3), ("Lviv", 3), ("Berlin", 4),
              ("Hamburg", 4), ("Paris", 5), ("Lyon", 5), ("Madrid", 6), ("Seville", 6), ("Warsaw", 7),
              ("Krakow", 7), ("Tokyo", 8), ("Osaka", 8)]
    for i, name in enumerate(countries, 1):
        out.append("INSERT INTO countries (id, name) VALUES (%d, %s);" % (i, q(name)))
    for i, (name, country) in enumerate(cities, 1):
        out.append("INSERT INTO cities (id, name, id_countries) VALUES (%d, %s, %d);" % (i, q(name), country))
    people = []
    for i in range(1, 37):
        first, last = FIRST[(i * 7) % len(FIRST)], LAST[(i * 11) % len(LAST)]
        name = "%s %s" % (first, last)
        people.append(name)
        photo = png(48, 48, PALETTE[i % len(PALETTE)], first[0]) if i % 3 != 0 else None
        contract = CONTRACT if i % 5 == 1 else None
        out.append(
            "INSERT INTO contacts (id, name, phone, email, id_cities, birthday, vip, notes, photo, photo_filename, "
            "contract, contract_filename, record_count) VALUES (%d, %s, %s, %s, %d, %s, %d, %s, %s, %s, %s, %s, %d);"
            % (i, q(name), q("+47 %03d %02d %03d" % (rnd.randint(100, 999), rnd.randint(10, 99), rnd.randint(100, 999))),
               q("%s.%s@example.com" % (first.lower(), last.lower().replace("'", ""))), rnd.randint(1, len(cities)),
               q(day(rnd, 1950, 2002)), 1 if i % 4 == 0 else 0,
               q("Met at the %d fair." % rnd.randint(2015, 2025)) if i % 2 else "NULL",
               blob(photo) if photo else "NULL", q("photo%d.png" % i) if photo else "NULL",
               blob(contract) if contract else "NULL", q("contract%d.txt" % i) if contract else "NULL", 1000 + i))
    topics = ["Offer", "Delivery date", "Invoice question", "Complaint", "New order", "Follow-up"]
    for i in range(1, 49):
        out.append("INSERT INTO calls (id, id_contacts, called, topic, minutes, cost) VALUES (%d, %d, %s, %s, %d, %s);"
                   % (i, rnd.randint(1, len(people)),
                      q("2026-%02d-%02d %02d:%02d:00.000" % (rnd.randint(1, 11), rnd.randint(1, 28), rnd.randint(8, 17), rnd.randint(0, 59))),
                      q(rnd.choice(topics)), rnd.randint(1, 45), "%.2f" % (rnd.randint(10, 900) / 10)))
    products = ["Desk lamp", "Office chair", "Bookshelf", "Monitor stand", "Keyboard", "Notebook", "Pen set", "Printer paper"]
    for i in range(1, 31):
        out.append("INSERT INTO orders (id, id_contacts, title, ordered) VALUES (%d, %d, %s, %s);"
                   % (i, rnd.randint(1, len(people)), q("Order %d" % (2600 + i)), q(day(rnd, 2025, 2026))))
    for i in range(1, 73):
        out.append("INSERT INTO order_lines (id, id_orders, product, quantity, price) VALUES (%d, %d, %s, %d, %.2f);"
                   % (i, (i - 1) % 30 + 1, q(rnd.choice(products)), rnd.randint(1, 12), rnd.randint(200, 25000) / 100))
    return out


def orders():
    rnd = random.Random(2)
    out = ["-- Sample rows of the orders example (written by ../build-sample-data.py)."]
    companies = ["Northwind Traders", "Blue Fjord AS", "Costa Verde", "Danube Tools", "Elbe Print", "Fuji Parts",
                 "Granite & Co", "Harbour Foods", "Iberia Wines", "Jutland Wood", "Kestrel Air", "Lumen Labs",
                 "Meridian Books", "Nordlys Media", "Orion Garden", "Pinewood Ltd", "Quarry Stone", "Riverside Cafe",
                 "Summit Sports", "Tundra Outdoor", "Umbra Design", "Vista Optics", "Willow Home", "Zenith Audio"]
    for i, name in enumerate(companies, 1):
        photo = png(48, 48, PALETTE[i % len(PALETTE)], name[0]) if i % 2 else None
        out.append("INSERT INTO customers (id, name, phone, email, notes, photo, photo_filename) VALUES "
                   "(%d, %s, %s, %s, %s, %s, %s);"
                   % (i, q(name), q("+39 %02d %04d %04d" % (rnd.randint(10, 99), rnd.randint(1000, 9999), rnd.randint(1000, 9999))),
                      q("orders@%s.example" % name.split()[0].lower()), q("Customer since %d." % rnd.randint(2010, 2025)),
                      blob(photo) if photo else "NULL", q("logo%d.png" % i) if photo else "NULL"))
    for i in range(1, 41):
        ordered = (2026, rnd.randint(1, 11), rnd.randint(1, 28))
        scan = png(64, 40, PALETTE[i % len(PALETTE)], "S") if i % 6 == 0 else None
        contract = CONTRACT if i % 8 == 1 else None
        out.append("INSERT INTO orders (id, record_count, ordered, id_customers, total, paid, due, notes, contract, "
                   "contract_filename, scan, scan_filename) VALUES (%d, %d, %s, %d, %.2f, %d, %s, %s, %s, %s, %s, %s);"
                   % (i, 100 + i, q("%04d-%02d-%02d 00:00:00.000" % ordered), rnd.randint(1, len(companies)),
                      rnd.randint(1500, 480000) / 100, 1 if i % 3 else 0,
                      q("%04d-%02d-%02d 00:00:00.000" % (ordered[0], min(12, ordered[1] + 1), ordered[2])),
                      q("Deliver to the back entrance.") if i % 5 == 0 else "NULL",
                      blob(contract) if contract else "NULL", q("contract%d.txt" % i) if contract else "NULL",
                      blob(scan) if scan else "NULL", q("scan%d.png" % i) if scan else "NULL"))
    return out


for project, rows in (("contacts", contacts()), ("orders", orders())):
    (HERE / project / "sample.sql").write_text("\n".join(rows) + "\n", encoding="utf-8")
