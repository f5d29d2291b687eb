#!/usr/bin/env python3
"""Writes the literal data of the country and coordinate-system catalogue.

Reads the catalogue tables document (Markdown, UTF-8): the continent table,
the eight country tables with their rows in full, and the zone family table.
Writes, into the output folder:

  catalogue_data.cpp   the constant tables that catalogue/catalogue.cpp
                       turns into the catalogue arrays (texts as ANSI bytes
                       of code page 1252)
  numbers_offered.txt  every coordinate-system and reference-system number
                       that the catalogue offers, with the rows that offer it
  rows_to_fill.txt     the rows that the document gives only by their counts

A supplement file (optional, --supplement FILE) may give further rows in the
same form as the document's rows in full:

  ## EU
  - 2 ("BG"): pairs 3/4, 4/4; references 4, 10.

The rows of a supplement must not be given in full by the document already;
every row, from either source, must match the counts of its table row.
Without --supplement, resources/geodesy/catalogue_supplement.txt (the rows that
the geodetic library's registry fills for the countries given only by count)
is read when it exists.

Usage: scripts/gen_catalogue.py TABLES.md [--supplement FILE] [--out catalogue]
"""
import argparse
import os
import re
import sys

GROUP_ORDER_NOTE = "continent groups in display order"


class GenError(Exception):
    pass


def cells(line):
    """The cells of a Markdown table row, stripped."""
    s = line.strip()
    if not (s.startswith("|") and s.endswith("|")):
        return None
    return [c.strip() for c in s[1:-1].split("|")]


def is_rule_row(cs):
    return all(re.fullmatch(r":?-{3,}:?", c) for c in cs)


def read_table(lines, start):
    """Rows (cell lists) of the table whose header is lines[start]."""
    rows = []
    i = start + 2
    while i < len(lines):
        cs = cells(lines[i])
        if cs is None:
            break
        rows.append(cs)
        i += 1
    return rows, i


def quoted(cell):
    m = re.fullmatch(r'"(.*)"', cell)
    if not m:
        raise GenError("expected a quoted text: %r" % cell)
    return m.group(1)


def number_list(text):
    """'1, 2, then 5 to 7 (3 numbers, ascending), then 9' -> [1, 2, 5, 6, 7, 9]."""
    text = text.strip().rstrip(".").strip()
    if not text or text == "none":
        return []
    text = re.sub(r"\s*\([^)]*\)", "", text)
    out = []
    for item in text.split(","):
        item = item.strip()
        item = re.sub(r"^then\s+", "", item)
        m = re.fullmatch(r"(\d+) to (\d+)", item)
        if m:
            a, b = int(m.group(1)), int(m.group(2))
            if b < a:
                raise GenError("descending range %r" % item)
            out.extend(range(a, b + 1))
            continue
        if not re.fullmatch(r"\d+", item):
            raise GenError("not a number: %r in %r" % (item, text))
        out.append(int(item))
    return out


def pair_list(text):
    text = text.strip().rstrip(".").strip()
    if not text or text == "none":
        return []
    m = re.fullmatch(r"(\d+) pairs, each with reference (\d+), whose systems are .*?in this order: (.*)", text)
    if m:
        ref = int(m.group(2))
        systems = number_list(m.group(3))
        if len(systems) != int(m.group(1)):
            raise GenError("pair count %s does not match %d systems" % (m.group(1), len(systems)))
        return [(s, ref) for s in systems]
    out = []
    for item in text.split(","):
        item = item.strip()
        m = re.fullmatch(r"(\d+)/(\d+)", item)
        if not m:
            raise GenError("not a pair: %r" % item)
        out.append((int(m.group(1)), int(m.group(2))))
    return out


ROW_RE = re.compile(r'^- (\d+)(?: \(|, )"([^"]*)"[^:]*: (.*)$')


def parse_row_body(body):
    """(pairs, references) of the text after the row's colon."""
    b = body.strip()
    if b.startswith("both lists empty") or b.startswith("no pairs and no references"):
        return [], []
    m = re.match(r"(.*?); (?:references|reference systems) (.*)$", b)
    if not m:
        raise GenError("row without references: %r" % body)
    p = m.group(1).strip()
    p = re.sub(r"^pairs? ", "", p)
    return pair_list(p), number_list(m.group(2))


def to_ansi(text):
    try:
        return text.encode("cp1252")
    except UnicodeEncodeError as e:
        raise GenError("text not in code page 1252: %r" % text) from e


def c_string(text):
    """A C++ string literal of the text's code page 1252 bytes."""
    out = ['"']
    for byte in to_ansi(text):
        ch = chr(byte)
        if ch in '"\\':
            out.append("\\" + ch)
        elif 32 <= byte < 127 and ch != "?":
            out.append(ch)
        else:
            out.append("\\%03o" % byte)
    out.append('"')
    return "".join(out)


# ---------------------------------------------------------------------------
# Reading the document
# ---------------------------------------------------------------------------

CONTINENT_HEADER = ["position", "german text", "english text", "continent number",
                    "continent key", "data method", "rows n", "table in"]
COUNTRY_HEADER_START = ["data index", "key", "german display text", "english display text",
                        "german position", "english position"]
ZONE_HEADER = ["systems", "zones", "rule", "form", "central meridians"]


def parse_document(text):
    lines = text.splitlines()
    continents = None
    groups = {}        # method -> group dict
    method_names = []
    current_method = None
    current_group = None
    zones = None
    zone_names = None
    i = 0
    while i < len(lines):
        line = lines[i]
        cs = cells(line)
        header = [c.lower() for c in cs] if cs else None
        nxt = cells(lines[i + 1]) if i + 1 < len(lines) else None
        if header and nxt and is_rule_row(nxt):
            if header == CONTINENT_HEADER and continents is None:
                rows, i = read_table(lines, i)
                continents = parse_continents(rows)
                method_names = [c["method"] for c in continents]
                continue
            if header[:6] == COUNTRY_HEADER_START and len(header) == 8 and method_names:
                if current_method is None:
                    raise GenError("country table without a data method before it (line %d)" % (i + 1))
                if current_method in groups:
                    raise GenError("second table for %s (line %d)" % (current_method, i + 1))
                rows, i = read_table(lines, i)
                current_group = parse_country_table(current_method, rows)
                groups[current_method] = current_group
                continue
            if header == ZONE_HEADER and zones is None:
                rows, i = read_table(lines, i)
                zones = rows
                continue
        if method_names:
            for m in re.findall(r"`(DATEN[A-Z]+)`", line):
                if m in method_names:
                    current_method = m
        m = ROW_RE.match(line)
        if m and current_group is not None and len(groups) <= len(method_names):
            add_full_row(current_group, int(m.group(1)), m.group(2), m.group(3), "line %d" % (i + 1))
        if "Zone names (system" in line:
            zm = re.search(r"\(system (\d+) only\)", line)
            zone_names = (int(zm.group(1)), re.findall(r'"([^"]*)"', line))
        i += 1
    if continents is None:
        raise GenError("continent table not found")
    for c in continents:
        if c["method"] not in groups:
            raise GenError("no country table for %s" % c["method"])
        if len(groups[c["method"]]["rows"]) != c["rows"]:
            raise GenError("%s: %d rows, the continent table says %d"
                           % (c["method"], len(groups[c["method"]]["rows"]), c["rows"]))
    if zones is None:
        raise GenError("zone family table not found")
    return continents, groups, parse_zone_families(zones, zone_names)


def parse_continents(rows):
    out = []
    for cs in rows:
        key = cs[4]
        out.append({
            "position": int(cs[0]),
            "german": quoted(cs[1]),
            "english": quoted(cs[2]),
            "number": int(cs[3]),
            "key": "" if key == "none" else quoted(key),
            "method": cs[5].strip("`"),
            "rows": int(cs[6]),
        })
    if sorted(c["position"] for c in out) != list(range(1, len(out) + 1)):
        raise GenError("continent positions are not 1 to %d" % len(out))
    if sorted(c["number"] for c in out) != list(range(1, len(out) + 1)):
        raise GenError("continent numbers are not 1 to %d" % len(out))
    out.sort(key=lambda c: c["position"])
    return out


def parse_country_table(method, rows):
    out = []
    for cs in rows:
        out.append({
            "index": int(cs[0]),
            "key": quoted(cs[1]),
            "german": quoted(cs[2]),
            "english": quoted(cs[3]),
            "pos_ger": int(cs[4]),
            "pos_eng": int(cs[5]),
            "n_pairs": int(cs[6]),
            "n_refs": int(cs[7]),
            "pairs": None,
            "refs": None,
            "source": None,
        })
    n = len(out)
    if [r["index"] for r in out] != list(range(1, n + 1)):
        raise GenError("%s: data indexes are not 1 to %d" % (method, n))
    for col in ("pos_ger", "pos_eng"):
        if sorted(r[col] for r in out) != list(range(1, n + 1)):
            raise GenError("%s: %s is not a permutation of 1 to %d" % (method, col, n))
    return {"method": method, "rows": out}


def add_full_row(group, index, key, body, where):
    rows = group["rows"]
    if not 1 <= index <= len(rows):
        raise GenError("%s: row %d out of range (%s)" % (group["method"], index, where))
    row = rows[index - 1]
    if row["key"] != key:
        raise GenError("%s: row %d has key %r, the table says %r (%s)"
                       % (group["method"], index, key, row["key"], where))
    if row["pairs"] is not None:
        raise GenError("%s: row %d given twice (%s, first %s)" % (group["method"], index, where, row["source"]))
    pairs, refs = parse_row_body(body)
    if len(pairs) != row["n_pairs"] or len(refs) != row["n_refs"]:
        raise GenError("%s: row %d has %d pairs and %d references, the table counts %d and %d (%s)"
                       % (group["method"], index, len(pairs), len(refs), row["n_pairs"], row["n_refs"], where))
    if len({s for s, _ in pairs}) != len(pairs):
        raise GenError("%s: row %d names a system twice (%s)" % (group["method"], index, where))
    if len(set(refs)) != len(refs):
        raise GenError("%s: row %d names a reference twice (%s)" % (group["method"], index, where))
    fixes = PRESELECTION_FIX.get((group["method"], index), {})
    for system, reference in fixes.items():
        if system not in {s for s, _ in pairs} or reference not in refs:
            raise GenError("%s: row %d cannot preselect %d/%d (%s)" % (group["method"], index, system, reference, where))
    pairs = [(s, fixes.get(s, r)) for s, r in pairs]
    row["pairs"], row["refs"], row["source"] = pairs, refs, where


# Preselected reference systems that the tables document gives wrongly, by
# (data method, data index): {system: reference system}. State Plane 1927
# Puerto Rico and Virgin Islands (system 356) lies on the Puerto Rico datum
# (reference system 581, EPSG 3991); with the mainland NAD27 shift (reference
# system 66) its coordinates come out about 290 m from where they are.
PRESELECTION_FIX = {
    ("DATENMITTELAMERIKA", 4): {356: 581},
    ("DATENMITTELAMERIKA", 5): {356: 581},
}


def parse_supplement(text, continents, groups, name):
    by_key = {c["key"] or "WW": groups[c["method"]] for c in continents}
    group = None
    for n, line in enumerate(text.splitlines(), 1):
        s = line.strip()
        if not s or s.startswith("#") and not s.startswith("## "):
            continue
        if s.startswith("## "):
            k = s[3:].strip()
            if k not in by_key:
                raise GenError("%s:%d: unknown continent key %r" % (name, n, k))
            group = by_key[k]
            continue
        m = ROW_RE.match(s)
        if not m or group is None:
            raise GenError("%s:%d: not a row: %r" % (name, n, s))
        add_full_row(group, int(m.group(1)), m.group(2), m.group(3), "%s:%d" % (name, n))


# Zone meridians that the tables document gives wrongly. The New South Wales
# Integrated Survey Grid (system 591) has its zone 54/2 at 141 E, not 143 E,
# and the geodetic library projects with the real meridians: the labels must
# show the meridian the coordinates are computed with.
MERIDIAN_OFFSET_FIX = {591: 139}

FORMS = {"standard": "Standard", "sub-zone": "SubZone", "named": "Named",
         "cm": "Cm", "3gk": "Gk3", "short": "Short"}


def parse_zone_families(rows, zone_names):
    out = []
    seen = set()
    for cs in rows:
        systems_cell, zones_cell, rule_cell, form_cell = cs[0], cs[1], cs[2], cs[3]
        user = None
        m = re.fullmatch(r"(\d+) with `_NKOORD(\d)` = (\d+)", systems_cell)
        if m:
            systems = [int(m.group(1))]
            user = (int(m.group(2)), int(m.group(3)))
        else:
            systems = [int(x) for x in systems_cell.split(",")]
        if user:
            if zones_cell != "1 to n" or rule_cell != "none":
                raise GenError("user-defined family row not understood: %r" % cs)
            first, last = 1, 0
        else:
            m = re.fullmatch(r"(\d+) to (\d+)", zones_cell) or re.fullmatch(r"(\d+) only", zones_cell)
            if not m:
                raise GenError("zones not understood: %r" % zones_cell)
            first = int(m.group(1))
            last = int(m.group(2)) if m.lastindex == 2 else first
        rule, a, b, letter = "User", 0, 0, "E"
        if not user:
            if rule_cell in ("T", "G", "U"):
                rule = {"T": "Three", "G": "SixGreenwich", "U": "SixUtm"}[rule_cell]
            else:
                rm = re.fullmatch(r'm = (.+), "([EW])"', rule_cell.replace("\u2212", "-").replace("\u00d7", "*"))
                if not rm:
                    raise GenError("rule not understood: %r" % rule_cell)
                a, b = linear(rm.group(1))
                letter = rm.group(2)
                rule = "Linear"
                for fixed_system, fixed_a in MERIDIAN_OFFSET_FIX.items():
                    if fixed_system in systems:
                        a = fixed_a
        form = FORMS.get(form_cell.lower())
        if form is None:
            raise GenError("form not understood: %r" % form_cell)
        names = []
        if form == "Named":
            if not zone_names or zone_names[0] not in systems:
                raise GenError("zone names for the named family missing")
            names = zone_names[1]
            if len(names) != last - first + 1:
                raise GenError("%d zone names for %d zones" % (len(names), last - first + 1))
        for s in systems:
            if s in seen:
                raise GenError("system %d in two zone families" % s)
            seen.add(s)
            out.append({"system": s, "first": first, "last": last, "rule": rule, "a": a, "b": b,
                        "letter": letter, "form": form, "names": names,
                        "user": user[0] if user else 0, "user_type": user[1] if user else 0})
    out.sort(key=lambda f: f["system"])
    return out


def linear(expr):
    """'3 * i + 18' -> (18, 3); 'i' -> (0, 1); '75 - 3 * i' -> (75, -3): m = a + b * i."""
    e = expr.replace(" ", "")
    m = re.fullmatch(r"(?:(\d+)\*)?i(?:([+-])(\d+))?", e)
    if m:
        b = int(m.group(1) or 1)
        a = int(m.group(3) or 0) * (-1 if m.group(2) == "-" else 1)
        return a, b
    m = re.fullmatch(r"(\d+)([+-])(?:(\d+)\*)?i", e)
    if m:
        a = int(m.group(1))
        b = int(m.group(3) or 1) * (-1 if m.group(2) == "-" else 1)
        return a, b
    raise GenError("meridian formula not understood: %r" % expr)


# ---------------------------------------------------------------------------
# Writing
# ---------------------------------------------------------------------------

def write_cpp(continents, groups, families):
    o = []
    o.append("// Generated by scripts/gen_catalogue.py from the catalogue tables document.")
    o.append("// Do not edit: change the tables (or the supplement) and run the script again.")
    o.append("// Texts are bytes of code page 1252.")
    o.append('#include "catalogue/catalogue_tables.h"')
    o.append("")
    o.append("namespace catalogue {")
    o.append("namespace {")
    o.append("")
    for c in continents:
        g = groups[c["method"]]
        tag = c["method"].lower()
        for r in g["rows"]:
            if r["pairs"]:
                items = ", ".join("{%d, %d}" % p for p in r["pairs"])
                o.append("const SystemPair %s_p%d[] = {%s};" % (tag, r["index"], items))
            if r["refs"]:
                items = ", ".join(str(x) for x in r["refs"])
                o.append("const uint16_t %s_r%d[] = {%s};" % (tag, r["index"], items))
        o.append("")
        o.append("const CountryRow %s_rows[] = {" % tag)
        for r in g["rows"]:
            pairs = r["pairs"] or []
            refs = r["refs"] or []
            o.append("    {%s, %s, %s, %d, %d, %s, %d, %s, %d, %d, %d}," % (
                c_string(r["key"]), c_string(r["german"]), c_string(r["english"]),
                r["pos_ger"], r["pos_eng"],
                ("%s_p%d" % (tag, r["index"])) if pairs else "nullptr", len(pairs),
                ("%s_r%d" % (tag, r["index"])) if refs else "nullptr", len(refs),
                r["n_pairs"], r["n_refs"]))
        o.append("};")
        o.append("")
    for f in families:
        if f["names"]:
            o.append("const char* const zone_names_%d[] = {%s};"
                     % (f["system"], ", ".join(c_string(x) for x in f["names"])))
    o.append("")
    o.append("}  // namespace")
    o.append("")
    o.append("// The %s." % GROUP_ORDER_NOTE)
    o.append("const ContinentGroup kContinentGroups[kContinentCount] = {")
    for c in continents:
        tag = c["method"].lower()
        o.append("    {%d, %s, %s, %s, %s, %s_rows, %d}," % (
            c["number"], c_string(c["key"]), c_string(c["german"]), c_string(c["english"]),
            c_string(c["method"]), tag, c["rows"]))
    o.append("};")
    o.append("")
    o.append("const ZoneFamily kZoneFamilies[] = {")
    for f in families:
        names = ("zone_names_%d" % f["system"]) if f["names"] else "nullptr"
        o.append("    {%d, %d, %d, ZoneRule::%s, %d, %d, '%s', ZoneForm::%s, %s, %d, %d}," % (
            f["system"], f["first"], f["last"], f["rule"], f["a"], f["b"], f["letter"],
            f["form"], names, f["user"], f["user_type"]))
    o.append("};")
    o.append("const std::size_t kZoneFamilyCount = sizeof(kZoneFamilies) / sizeof(kZoneFamilies[0]);")
    o.append("")
    o.append("}  // namespace catalogue")
    o.append("")
    return "\n".join(o)


# What the completion adds to every row: universal pairs, user pairs, references.
COMPLETION_PAIRS = [(6, 10), (32, 10), (1, 10), (500, 10), (1000, 1000), (1100, 1000)]
COMPLETION_REFS = [10, 208, 209, 1100, 1200, 1150, 1000]


def write_numbers(continents, groups, families):
    systems = {}
    refs = {}
    for c in continents:
        g = groups[c["method"]]
        ck = c["key"] or "WW"
        for r in g["rows"]:
            where = '%s %d %s "%s"' % (ck, r["index"], r["key"], r["english"])
            for s, ref in r["pairs"] or []:
                systems.setdefault(s, []).append("%s ref %d" % (where, ref))
            for x in r["refs"] or []:
                refs.setdefault(x, []).append(where)
    for s, ref in COMPLETION_PAIRS:
        systems.setdefault(s, []).append("every row of every group, completion (ref %d where the row has no pair of its own)" % ref
                                         if s in (6, 32, 1, 500) else "every row of every group, completion (ref %d)" % ref)
    for x in COMPLETION_REFS:
        refs.setdefault(x, []).append("every row of every group, completion")
    o = []
    o.append("# Coordinate-system and reference-system numbers that the catalogue offers.")
    o.append("# Generated by scripts/gen_catalogue.py; rows are 'continent key, data index, country key,")
    o.append("# English text' (WW: worldwide group); a system is listed with the reference that its row")
    o.append("# preselects.")
    o.append("# Only rows given in full are counted (see rows_to_fill.txt for the others).")
    o.append("#")
    o.append("# Added to every row of every group by the completion step:")
    o.append("#   systems " + ", ".join("%d (ref %d)" % p for p in COMPLETION_PAIRS))
    o.append("#   references " + ", ".join(str(x) for x in COMPLETION_REFS))
    o.append("")
    o.append("[coordinate systems]  %d numbers" % len(systems))
    for s in sorted(systems):
        o.append("%d: %s" % (s, "; ".join(systems[s])))
    o.append("")
    o.append("[reference systems]  %d numbers" % len(refs))
    for x in sorted(refs):
        o.append("%d: %s" % (x, "; ".join(refs[x])))
    o.append("")
    o.append("[coordinate systems with zone lists]")
    for f in families:
        if f["user"]:
            o.append("%d: user-defined system %d, zones when its type is %d" % (f["system"], f["user"], f["user_type"]))
        else:
            o.append("%d: zones %d to %d" % (f["system"], f["first"], f["last"]))
    o.append("")
    return "\n".join(o)


def write_rows_to_fill(continents, groups):
    o = []
    o.append("# Rows whose lists the catalogue tables document gives only by count; they carry")
    o.append("# key, texts and positions and empty lists until a supplement supplies the lists.")
    o.append("# continent key, data index, country key, English text: pairs, references")
    total = 0
    for c in continents:
        for r in groups[c["method"]]["rows"]:
            if r["pairs"] is None:
                total += 1
                o.append('%s %d "%s" %s: %d pairs, %d references'
                         % (c["key"] or "WW", r["index"], r["key"], r["english"], r["n_pairs"], r["n_refs"]))
    o.append("# %d rows" % total)
    o.append("")
    return "\n".join(o)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("tables", help="the catalogue tables document (Markdown)")
    ap.add_argument("--supplement", help="further rows in full")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "catalogue"))
    args = ap.parse_args()
    try:
        with open(args.tables, encoding="utf-8") as f:
            continents, groups, families = parse_document(f.read())
        supplement = args.supplement
        default_supplement = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "geodesy",
                                          "catalogue_supplement.txt")
        if supplement is None and os.path.exists(default_supplement):
            supplement = default_supplement
        if supplement:
            with open(supplement, encoding="utf-8") as f:
                parse_supplement(f.read(), continents, groups, supplement)
    except GenError as e:
        print("gen_catalogue: %s" % e, file=sys.stderr)
        return 1
    outputs = {
        "catalogue_data.cpp": write_cpp(continents, groups, families),
        "numbers_offered.txt": write_numbers(continents, groups, families),
        "rows_to_fill.txt": write_rows_to_fill(continents, groups),
    }
    for name, text in outputs.items():
        path = os.path.join(args.out, name)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
