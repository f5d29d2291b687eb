#!/usr/bin/env python3
"""Writes the registry rows of the catalogue's numbers from PROJ's EPSG database.

The five base files of resources/geodesy/ define the library's fixed numbers
(geographic notations, UTM, the Gauss-Krueger families, WGS 84, the special
reference systems ...). Every further number that the country catalogue
offers gets its row from this script:

  catalogue_coordsystems.txt   coordinate systems (same columns as coordsystems.txt)
  catalogue_refsystems.txt     reference systems   (same columns as refsystems.txt)
  catalogue_ellipsoids.txt     ellipsoids that the base file lacks
  catalogue_epsg.txt           EPSG codes of the systems defined here
  catalogue_undefined.txt      names of the offered numbers that have no definition yet

What each number stands for is kept by hand in scripts/registry_map.tsv: a
coordinate system names the EPSG (or ESRI) projected CRS it is, or gives its
PROJ steps where EPSG has none; a reference system names its EPSG geodetic
CRS (datum and ellipsoid) and the EPSG transformation to WGS 84 that the
row uses. Everything else -- projection parameters, units, areas of use,
Helmert parameters, ellipsoid constants -- is read from proj.db, so the
files can be regenerated whenever the map or the database changes.

Numbers are checked against the catalogue: every number that a catalogue row
offers (catalogue/numbers_offered.txt and the rows of the supplement
resources/geodesy/catalogue_supplement.txt) must be defined by the base
files or by the map; a number that the base files define is never written
again. Each projected definition is checked against PROJ's own result for
its EPSG CRS at a point of its area of use.

No network access; needs sqlite3 (Python module), projinfo and cs2cs.

Usage: scripts/gen_registry.py [--db proj.db] [--check-only]
"""
import argparse
import math
import os
import re
import sqlite3
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
GEO_DIR = os.path.join(ROOT, "resources", "geodesy")

CS_COLUMNS = ["number", "kind", "def", "zones", "zone_names", "ref", "unit", "axes_de", "axes_en", "form",
              "pattern", "area", "de", "en", "note_de", "note_en"]
REF_COLUMNS = ["number", "kind", "ellipsoid", "shift", "grid", "partner", "equivalent", "area", "de", "en",
               "note_de", "note_en"]
ELL_COLUMNS = ["number", "short", "a", "rf", "b", "de", "en"]
UNDEF_COLUMNS = ["number", "de", "en", "why_de", "why_en"]
EPSG_COLUMNS = ["code", "system", "ref", "zone", "nozone", "3d", "unit", "continent", "country"]

# Geodetic CRS whose datum this registry treats as WGS 84 itself: a
# transformation that ends there ends at the hub. The base files tie these
# datums to WGS 84 without a shift.
HUB_CRS = {
    4326: "WGS 84", 4258: "ETRS89", 4269: "NAD83", 4617: "NAD83(CSRS)", 6318: "NAD83(2011)",
    7844: "GDA2020", 4167: "NZGD2000", 4490: "CGCS2000", 4674: "SIRGAS 2000", 6668: "JGD2011",
    9057: "WGS 84 (G1762)", 7789: "ITRF2014", 9989: "ITRF2020", 5332: "ITRF2008",
    9067: "ETRF2000 (ETRS89)", 9069: "ETRF2014 (ETRS89)", 5340: "POSGAR 2007", 4152: "NAD83(HARN)",
    6322: "NAD83(PA11)", 6325: "NAD83(MA11)", 4759: "NAD83(NSRS2007)",
}
# WGS 84 realisations and other names of the hub that transformations name.
WGS84_CRS = {4326, 4979, 4978, 9057, 9056, 9055, 9054, 9053, 7664, 7665, 7666, 7667, 7658, 7659, 7660, 7661, 7662,
             7663, 9753, 9754, 9755}

PRIME_MERIDIANS = {"paris": 2.33722916666667, "ferro": -17.6666666666667, "rome": 12.4523333333333,
                   "athens": 23.7163375, "bern": 7.43958333333333, "madrid": -3.68793888888889,
                   "lisbon": -9.13190611111111, "oslo": 10.7229166666667, "stockholm": 18.0582777777778,
                   "brussels": 4.36797222222222, "jakarta": 106.807719444444, "bogota": -74.0809166666667}

# Our unit numbers (units.txt) by metres per unit.
UNITS = {1.0: 1, 0.3048: 6, 0.3048006096012192: 7, 0.9144: 8, 20.1168: 9, 0.3047972654: 12}
PROJ_UNITS = {"m": 1.0, "ft": 0.3048, "us-ft": 0.3048006096012192, "yd": 0.9144, "ch": 20.1168,
              "km": 1000.0}

# Words of EPSG names and what a German surveyor calls them.
DE_WORDS = [
    ("North Central", "Nord-Mitte"), ("South Central", "Süd-Mitte"), ("East Central", "Ost-Mitte"),
    ("West Central", "West-Mitte"), ("Old Central", "Alt-Mitte"), ("North", "Nord"), ("South", "Süd"),
    ("East", "Ost"), ("Central", "Mitte"), ("zone", "Zone"), ("Island", "Insel"), ("Mainland", "Festland"),
    ("Offshore", "Küstengewässer"), ("Single Zone", "Einzelzone"), ("Transverse Mercator", "Transversale Mercator"),
    ("Oblique Mercator", "Schiefachsige Mercator"), ("Lambert Conformal", "Lambert winkeltreu"),
    ("Albers Equal Area", "Albers flächentreu"), ("Stereographic", "Stereographisch"), ("Grid", "Gitter"),
    ("Belt", "Streifen"), ("Polar", "Polar"), ("Arctic", "Arktis"), ("Antarctic", "Antarktis"),
    ("World", "Welt"), ("Equal Area", "flächentreu"),
]


class GenError(Exception):
    pass


# ---------------------------------------------------------------------------
# Reading registry files
# ---------------------------------------------------------------------------

def read_table(path, columns=None):
    """Rows (dicts) of a registry file; [] when the file does not exist."""
    if not os.path.exists(path):
        return []
    rows = []
    header = None
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            s = line.rstrip("\r\n")
            if not s.strip() or s.lstrip().startswith("#"):
                continue
            fields = [x.strip() for x in s.split("|")]
            if header is None:
                header = fields
                if columns and header != columns:
                    raise GenError("%s:%d: columns %r, expected %r" % (path, n, header, columns))
                continue
            if len(fields) != len(header):
                raise GenError("%s:%d: %d fields, the header has %d" % (path, n, len(fields), len(header)))
            row = dict(zip(header, fields))
            row["_line"] = n
            rows.append(row)
    return rows


def read_map(path):
    """The hand-kept map: number -> entry, per kind."""
    cs, refs = {}, {}
    pending = {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            s = line.rstrip("\r\n")
            if not s.strip() or s.lstrip().startswith("#"):
                continue
            fields = [x.strip() for x in s.split("|")]
            while len(fields) < 9:
                fields.append("")
            if len(fields) != 9:
                raise GenError("%s:%d: %d fields, expected 9" % (path, n, len(fields)))
            kind, number, a, b, opts, de, en, nde, nen = fields
            where = "%s:%d" % (os.path.basename(path), n)
            try:
                num = int(number)
            except ValueError:
                raise GenError("%s: not a number: %r" % (where, number))
            if kind == "pending":
                if not (de and en and nde and nen):
                    raise GenError("%s: a pending number needs both names and the reason in both languages" % where)
                pending[num] = {"number": str(num), "de": de, "en": en, "why_de": nde, "why_en": nen}
                continue
            entry = {"number": num, "a": a, "b": b, "opts": parse_opts(opts, where), "de": de, "en": en,
                     "note_de": nde, "note_en": nen, "where": where}
            target = {"cs": cs, "ref": refs}.get(kind)
            if target is None:
                raise GenError("%s: kind %r is neither cs, ref nor pending" % (where, kind))
            if num in target:
                raise GenError("%s: %s %d defined twice (first %s)" % (where, kind, num, target[num]["where"]))
            target[num] = entry
    return cs, refs, pending


def parse_opts(text, where):
    out = {}
    for item in re.findall(r"(\w+)=(\"[^\"]*\"|\S+)", text):
        out[item[0]] = item[1].strip('"')
    rest = re.sub(r"(\w+)=(\"[^\"]*\"|\S+)", "", text).strip()
    if rest:
        raise GenError("%s: options not understood: %r" % (where, rest))
    return out


def offered_numbers(path, supplement):
    """(systems, references): number -> list of (continent, index, key, text, preselected ref)."""
    systems, refs = {}, {}
    if os.path.exists(path):
        sec = None
        with open(path, encoding="utf-8") as f:
            for line in f:
                s = line.strip()
                if s.startswith("[coordinate systems]"):
                    sec = "cs"
                    continue
                if s.startswith("[reference systems]"):
                    sec = "ref"
                    continue
                if s.startswith("["):
                    sec = None
                    continue
                m = re.match(r"(\d+): (.*)$", s)
                if not m or sec is None:
                    continue
                num = int(m.group(1))
                for part in m.group(2).split("; "):
                    pm = re.match(r'(\w\w) (\d+) (\S+) "(.*)"(?: ref (\d+))?$', part)
                    if not pm:
                        continue  # the completion's universal entries
                    item = (pm.group(1), int(pm.group(2)), pm.group(3), pm.group(4),
                            int(pm.group(5)) if pm.group(5) else None)
                    (systems if sec == "cs" else refs).setdefault(num, []).append(item)
    for cont, idx, key, pairs, rlist in read_supplement(supplement):
        for s, r in pairs:
            systems.setdefault(s, []).append((cont, idx, key, "", r))
        for r in rlist:
            refs.setdefault(r, []).append((cont, idx, key, "", None))
    return systems, refs


def read_supplement(path):
    """Rows of the catalogue supplement: (continent, data index, key, pairs, references)."""
    out = []
    if not os.path.exists(path):
        return out
    cont = None
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            s = line.strip()
            if s.startswith("## "):
                cont = s[3:].strip()
                continue
            if not s or s.startswith("#"):
                continue
            m = re.match(r'^- (\d+) \("([^"]*)"\): pairs (.*?); references (.*)\.$', s)
            if not m or cont is None:
                raise GenError("%s:%d: not a supplement row" % (path, n))
            pairs = [tuple(int(x) for x in p.split("/")) for p in m.group(3).split(", ")]
            rlist = [int(x) for x in m.group(4).split(", ")]
            out.append((cont, int(m.group(1)), m.group(2), pairs, rlist))
    return out


# ---------------------------------------------------------------------------
# PROJ database
# ---------------------------------------------------------------------------

class Db:
    def __init__(self, path):
        self.db = sqlite3.connect(path)
        self.uom = {}
        for auth, code, factor in self.db.execute("select auth_name, code, conv_factor from unit_of_measure"):
            self.uom[(auth, str(code))] = factor

    def one(self, sql, args=()):
        r = self.db.execute(sql, args).fetchone()
        return r

    def factor(self, auth, code):
        return self.uom.get((auth, str(code)))

    def projected(self, auth, code):
        r = self.one("select name, geodetic_crs_auth_name, geodetic_crs_code, coordinate_system_auth_name, "
                     "coordinate_system_code, deprecated from projected_crs where auth_name=? and code=?",
                     (auth, str(code)))
        if not r:
            raise GenError("projected CRS %s:%s not in proj.db" % (auth, code))
        return {"name": r[0], "geo": (r[1], r[2]), "cs": (r[3], r[4]), "deprecated": r[5]}

    def axes(self, cs):
        return [row[0] for row in self.db.execute(
            "select orientation from axis where coordinate_system_auth_name=? and coordinate_system_code=? "
            "order by coordinate_system_order", (cs[0], str(cs[1])))]

    def geodetic(self, auth, code):
        r = self.one("select name, datum_auth_name, datum_code, deprecated, type from geodetic_crs "
                     "where auth_name=? and code=?", (auth, str(code)))
        if not r:
            raise GenError("geodetic CRS %s:%s not in proj.db" % (auth, code))
        return {"name": r[0], "datum": (r[1], r[2]), "deprecated": r[3], "type": r[4]}

    def datum_ellipsoid(self, datum):
        r = self.one("select ellipsoid_auth_name, ellipsoid_code from geodetic_datum where auth_name=? and code=?",
                     (datum[0], str(datum[1])))
        if not r:
            raise GenError("datum %s:%s has no ellipsoid" % datum)
        return r

    def ellipsoid(self, auth, code):
        r = self.one("select name, semi_major_axis, uom_auth_name, uom_code, inv_flattening, semi_minor_axis "
                     "from ellipsoid where auth_name=? and code=?", (auth, str(code)))
        if not r:
            raise GenError("ellipsoid %s:%s not in proj.db" % (auth, code))
        f = self.factor(r[2], r[3])
        return {"name": r[0], "a": r[1] * f, "rf": r[4], "b": r[5] * f if r[5] is not None else None}

    def extent(self, table, auth, code):
        r = self.one("select e.west_lon, e.south_lat, e.east_lon, e.north_lat, e.name from usage u "
                     "join extent e on e.auth_name=u.extent_auth_name and e.code=u.extent_code "
                     "where u.object_table_name=? and u.object_auth_name=? and u.object_code=?",
                     (table, auth, str(code)))
        return r

    def extent_by_code(self, code):
        return self.one("select west_lon, south_lat, east_lon, north_lat, name from extent "
                        "where auth_name='EPSG' and code=?", (str(code),))

    def helmert(self, code):
        cols = ("name, method_code, source_crs_code, target_crs_code, accuracy, tx, ty, tz, "
                "translation_uom_auth_name, translation_uom_code, rx, ry, rz, rotation_uom_auth_name, "
                "rotation_uom_code, scale_difference, scale_difference_uom_auth_name, scale_difference_uom_code, "
                "rate_tx, rate_ty, rate_tz, rate_translation_uom_auth_name, rate_translation_uom_code, "
                "rate_rx, rate_ry, rate_rz, rate_rotation_uom_auth_name, rate_rotation_uom_code, "
                "rate_scale_difference, rate_scale_difference_uom_auth_name, rate_scale_difference_uom_code, "
                "epoch, px, py, pz, pivot_uom_auth_name, pivot_uom_code, deprecated")
        r = self.one("select %s from helmert_transformation where auth_name='EPSG' and code=?" % cols,
                     (str(code),))
        if not r:
            raise GenError("Helmert transformation EPSG:%s not in proj.db" % code)
        names = [c.strip() for c in cols.split(",")]
        return dict(zip(names, r))

    def datum_of_crs(self, code):
        r = self.one("select datum_code from geodetic_crs where auth_name='EPSG' and code=?", (str(code),))
        return int(r[0]) if r and r[0] is not None else None


# ---------------------------------------------------------------------------
# Helmert parameters
# ---------------------------------------------------------------------------

PV_METHODS = {"9606", "1033", "1037", "1053"}
MB_METHODS = {"9636", "1034", "1039"}
CF_METHODS = {"9607", "1032", "1038", "1056"}
T_METHODS = {"9603", "1031", "1035"}


def helmert_params(db, code, epoch=None):
    """Seven parameters (m, arc seconds, ppm) and the convention ('pv' or 'cf') of an EPSG
    Helmert transformation, evaluated at epoch for a time-dependent one; with its source
    and target CRS codes and accuracy."""
    h = db.helmert(code)
    method = str(h["method_code"])
    tf = db.factor(h["translation_uom_auth_name"], h["translation_uom_code"])
    p = [h["tx"] * tf, h["ty"] * tf, h["tz"] * tf, 0.0, 0.0, 0.0, 0.0]
    if h["rx"] is not None:
        rf = db.factor(h["rotation_uom_auth_name"], h["rotation_uom_code"]) / db.factor("EPSG", 9104)
        p[3:6] = [h["rx"] * rf, h["ry"] * rf, h["rz"] * rf]
    if h["scale_difference"] is not None:
        sf = db.factor(h["scale_difference_uom_auth_name"], h["scale_difference_uom_code"]) / 1e-6
        p[6] = h["scale_difference"] * sf
    if h["rate_tx"] is not None:
        if epoch is None:
            raise GenError("EPSG:%s is time-dependent: give the epoch (EPSG:%s@YEAR)" % (code, code))
        year = 365.25 * 86400
        dt = epoch - h["epoch"]
        rtf = db.factor(h["rate_translation_uom_auth_name"], h["rate_translation_uom_code"]) * year
        p[0] += h["rate_tx"] * rtf * dt
        p[1] += h["rate_ty"] * rtf * dt
        p[2] += h["rate_tz"] * rtf * dt
        if h["rate_rx"] is not None:
            rrf = db.factor(h["rate_rotation_uom_auth_name"], h["rate_rotation_uom_code"]) * year / db.factor(
                "EPSG", 9104)
            p[3] += h["rate_rx"] * rrf * dt
            p[4] += h["rate_ry"] * rrf * dt
            p[5] += h["rate_rz"] * rrf * dt
        if h["rate_scale_difference"] is not None:
            rsf = db.factor(h["rate_scale_difference_uom_auth_name"], h["rate_scale_difference_uom_code"]) * year / 1e-6
            p[6] += h["rate_scale_difference"] * rsf * dt
    elif epoch is not None:
        raise GenError("EPSG:%s is not time-dependent, no epoch wanted" % code)
    if method in MB_METHODS:
        # Molodensky-Badekas (coordinate frame rotations about a pivot): the same
        # similarity written as a Helmert transformation about the earth's centre.
        pf = db.factor(h["pivot_uom_auth_name"], h["pivot_uom_code"]) if h.get("pivot_uom_code") else 1.0
        P = [h["px"] * pf, h["py"] * pf, h["pz"] * pf]
        a = [x * math.pi / 648000.0 for x in p[3:6]]
        k = 1 + p[6] * 1e-6
        R = [[1, a[2], -a[1]], [-a[2], 1, a[0]], [a[1], -a[0], 1]]
        RP = [sum(R[i][j] * P[j] for j in range(3)) for i in range(3)]
        p[0:3] = [p[i] + P[i] - k * RP[i] for i in range(3)]
        conv = "cf"
    elif method in PV_METHODS:
        conv = "pv"
    elif method in CF_METHODS:
        conv = "cf"
    elif method in T_METHODS:
        conv = "t"
    else:
        raise GenError("EPSG:%s: method %s is no Helmert method this registry takes" % (code, method))
    return {"p": p, "conv": conv, "src": int(h["source_crs_code"]), "tgt": int(h["target_crs_code"]),
            "acc": h["accuracy"], "name": h["name"], "deprecated": h["deprecated"]}


def compose(a, b):
    """Parameters of a then b (small-angle composition); both in position-vector convention."""
    return [a[i] + b[i] for i in range(7)]


def to_pv(p, conv):
    if conv == "cf":
        return p[:3] + [-p[3], -p[4], -p[5]] + [p[6]]
    return list(p)


def shift_text(p):
    """The shift field: 't tx ty tz' or 'pv tx ty tz rx ry rz ds'."""
    def num(v):
        s = ("%.9f" % v).rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    if all(abs(x) < 1e-12 for x in p[3:]):
        return "t %s %s %s" % tuple(num(x) for x in p[:3])
    return "pv " + " ".join(num(x) for x in p)


# ---------------------------------------------------------------------------
# Building rows
# ---------------------------------------------------------------------------

def fmt(v):
    """The shortest text of a number, without exponent."""
    s = repr(float(v))
    if "e" in s or "E" in s:
        s = ("%.15f" % v).rstrip("0").rstrip(".")
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s in ("-0", "") else s


def area_text(a):
    if a is None:
        return ""
    w, s, e, n = a
    return "%s %s %s %s" % (fmt(round(w, 2)), fmt(round(s, 2)), fmt(round(e, 2)), fmt(round(n, 2)))


def parse_area(text, db, where):
    if text.startswith("EPSG:"):
        r = db.extent_by_code(int(text[5:]))
        if not r:
            raise GenError("%s: extent %s unknown" % (where, text))
        return fix_area(r[:4])
    parts = text.split(",")
    if len(parts) != 4:
        raise GenError("%s: area %r is neither EPSG:code nor w,s,e,n" % (where, text))
    return tuple(float(x) for x in parts)


def fix_area(r):
    """An EPSG extent as west, south, east, north; one crossing 180 degrees is widened."""
    w, s, e, n = r
    if w > e:
        w, e = -180.0, 180.0
    return (w, s, e, n)


def projinfo_string(crs):
    out = subprocess.run(["projinfo", "-q", "-o", "PROJ", crs], capture_output=True, text=True)
    lines = [x for x in out.stdout.splitlines() if x.startswith("+proj")]
    if out.returncode != 0 or not lines:
        raise GenError("projinfo cannot give %s: %s" % (crs, out.stderr.strip()))
    return lines[-1]


DROP_KEYS = {"ellps", "datum", "towgs84", "a", "b", "rf", "R", "f", "nadgrids", "no_defs", "type", "units",
             "to_meter", "pm", "geoidgrids", "vunits", "es", "e"}


ELL_KEYS = {"ellps", "datum", "a", "b", "rf", "R", "f", "es", "e"}
DATUM_ELLPS = {"NAD27": "+ellps=clrk66", "NAD83": "+ellps=GRS80", "WGS84": "+ellps=WGS84", "GGRS87": "+ellps=GRS80",
               "potsdam": "+ellps=bessel", "hermannskogel": "+ellps=bessel", "carthage": "+ellps=clrk80ign",
               "ire65": "+ellps=mod_airy", "nzgd49": "+ellps=intl", "OSGB36": "+ellps=airy"}


def proj_ellipsoid(projstring):
    """The ellipsoid parameters of a CRS's PROJ string (for checking our definition)."""
    out = []
    for t in projstring.split():
        m = re.match(r"\+(\w+)(?:=(.*))?$", t)
        if m and m.group(1) == "datum":
            out.append(DATUM_ELLPS.get(m.group(2), t))
        elif m and m.group(1) in ELL_KEYS:
            out.append(t)
    return " ".join(out)


def proj_def(projstring, where):
    """(steps for our row, unit factor, axis) from a CRS's PROJ string."""
    toks = projstring.split()
    kv = []
    units = 1.0
    pm = 0.0
    axis = None
    for t in toks:
        m = re.match(r"\+(\w+)(?:=(.*))?$", t)
        if not m:
            raise GenError("%s: token %r" % (where, t))
        k, v = m.group(1), m.group(2)
        if k == "units":
            if v not in PROJ_UNITS:
                raise GenError("%s: unit %r" % (where, v))
            units = PROJ_UNITS[v]
            continue
        if k == "to_meter":
            units = float(v)
            continue
        if k == "pm":
            pm = PRIME_MERIDIANS[v] if v in PRIME_MERIDIANS else float(v)
            continue
        if k == "axis":
            axis = v
        if k in DROP_KEYS:
            continue
        kv.append([k, v])
    if pm:
        for item in kv:
            if item[0] in ("lon_0", "lonc", "lon_1", "lon_2"):
                item[1] = fmt(round(float(item[1]) + pm, 12))
    text = " ".join("+%s" % k if v is None else "+%s=%s" % (k, v) for k, v in kv)
    return text + " {ell}", units, axis


def ell_params(e):
    if e["rf"]:
        return "+a=%s +rf=%s" % (fmt(e["a"]), fmt(e["rf"]))
    if e["b"] is None or e["b"] == e["a"]:
        return "+R=%s" % fmt(e["a"])
    return "+a=%s +b=%s" % (fmt(e["a"]), fmt(e["b"]))


def run_cs2cs(args, points):
    inp = "".join("%r %r\n" % p for p in points)
    out = subprocess.run(["cs2cs", "-f", "%.6f"] + args, input=inp, capture_output=True, text=True)
    if out.returncode != 0:
        raise GenError("cs2cs %s: %s" % (" ".join(args), out.stderr.strip()))
    res = []
    for line in out.stdout.splitlines():
        v = line.split()
        try:
            res.append((float(v[0]), float(v[1])))
        except (ValueError, IndexError):
            res.append(None)
    return res


def sample_points(area):
    w, s, e, n = area
    pts = []
    for fy in (0.2, 0.5, 0.8):
        for fx in (0.2, 0.5, 0.8):
            pts.append((w + (e - w) * fx, s + (n - s) * fy))
    return pts


class Builder:
    def __init__(self, db, ell_rows):
        self.db = db
        self.ell_rows = ell_rows          # existing ellipsoids: number -> row
        self.new_ells = {}                # number -> row of an ellipsoid the base file lacks
        self.hubs = set()

    # ellipsoids ------------------------------------------------------------
    def ellipsoid_number(self, auth, code):
        e = self.db.ellipsoid(auth, code)
        for num, row in sorted(self.ell_rows.items()):
            a = float(row["a"])
            if abs(a - e["a"]) > 1e-4:
                continue
            if row["rf"]:
                rf = float(row["rf"])
                if e["rf"] is not None and (abs(rf - e["rf"]) < 1e-7 or (rf == 0 and e["rf"] == 0)):
                    return num, e
                if e["rf"] is None and e["b"] is not None and rf == 0 and abs(e["b"] - a) < 1e-4:
                    return num, e
                if e["rf"] is None and e["b"] is not None and rf:
                    b = a * (1 - 1 / rf)
                    if abs(b - e["b"]) < 1e-4:
                        return num, e
            elif row["b"]:
                b = float(row["b"])
                if e["b"] is not None and abs(b - e["b"]) < 1e-4:
                    return num, e
                if e["rf"]:
                    if abs(e["a"] * (1 - 1 / e["rf"]) - b) < 1e-4:
                        return num, e
        num = 100 + len(self.new_ells)
        while num in self.ell_rows:
            num += 1
        short = re.sub(r"[^A-Za-z0-9]", "", e["name"].replace("(", "").replace(")", ""))
        row = {"number": str(num), "short": short, "a": fmt(e["a"]),
               "rf": fmt(e["rf"]) if e["rf"] is not None else "", "b": fmt(e["b"]) if e["rf"] is None else "",
               "de": german_ellipsoid(e["name"]), "en": e["name"]}
        self.ell_rows[num] = row
        self.new_ells[num] = row
        return num, e


def german_ellipsoid(name):
    n = name.replace("International 1924", "Internationales Ellipsoid 1924")
    n = n.replace("Clarke 1880 (RGS)", "Clarke 1880 (RGS)").replace("modified", "modifiziert")
    n = n.replace("Sphere", "Kugel")
    return n


def german(text):
    out = text
    for en, de in DE_WORDS:
        out = re.sub(r"\b%s\b" % re.escape(en), de, out)
    return out


def auto_names(crsname):
    en = crsname.replace(" (ftUS)", " (US-Fuß)").replace(" (ft)", " (Fuß)")
    de = german(en)
    en = crsname
    return de, en


def build_cs(builder, num, entry, ref_ell):
    """One coordinate-system row, and the EPSG row when it comes from an EPSG CRS."""
    db = builder.db
    where = entry["where"]
    ref = entry["a"]
    m = re.fullmatch(r"(\d+)( fixed)?", ref)
    if not m:
        raise GenError("%s: standard reference %r" % (where, ref))
    std_ref = int(m.group(1))
    src = entry["b"]
    opts = entry["opts"]
    notes_de, notes_en = [], []
    area = None
    epsg_code = None
    crs_auth = None
    if src.startswith("EPSG:") or src.startswith("ESRI:"):
        crs_auth, code = src.split(":")
        info = db.projected(crs_auth, code)
        if info["deprecated"] and "deprecated" not in opts:
            raise GenError("%s: %s is deprecated in EPSG (say deprecated=yes to use it)" % (where, src))
        ps = projinfo_string(src)
        steps, units, axis = proj_def(ps, where)
        crs_ell = proj_ellipsoid(ps)
        name = info["name"]
        ext = db.extent("projected_crs", crs_auth, code)
        if ext:
            area = fix_area(ext[:4])
        label = "EPSG" if crs_auth == "EPSG" else "ESRI"
        notes_de.append("%s %s" % (label, code))
        notes_en.append("%s %s" % (label, code))
        # lookup=no: the EPSG lookup keeps the code for the number that
        # another catalogue row offers the same CRS under.
        if crs_auth == "EPSG" and opts.get("lookup") != "no":
            epsg_code = int(code)
    elif src.startswith("PROJ:"):
        steps = src[5:].strip() + " {ell}"
        units = float(opts.get("units", "1"))
        axis = None
        name = None
        info = None
        crs_ell = None
    else:
        raise GenError("%s: source %r is neither EPSG:, ESRI: nor PROJ:" % (where, src))
    if "area" in opts:
        area = parse_area(opts["area"], db, where)
    if "unit" in opts:
        unit = int(opts["unit"])
    else:
        unit = None
        for k, v in UNITS.items():
            if abs(k - units) < 1e-12:
                unit = v
        if unit is None:
            raise GenError("%s: no unit number for %r metres" % (where, units))
    # Check the definition against PROJ's own conversion for the CRS.
    ell = ref_ell(std_ref, where)
    # Checked with the CRS's own ellipsoid; the row itself takes the ellipsoid of the
    # reference system in use.
    our = ("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step " +
           steps.replace("{ell}", crs_ell if crs_ell else ell_params(ell)))
    check_area = area or (-180, -80, 180, 84)
    pts = sample_points(check_area)
    ours = run_cct(our, pts)
    if info is not None:
        # PROJ's own definition of the CRS (prime meridian, units and axis as PROJ has
        # them) must give the same values as our row at points of the area of use.
        ref_def = " ".join(t for t in ps.split() if not re.match(r"\+(towgs84|nadgrids|geoidgrids|type|no_defs|datum)\b", t))
        if "+datum=" in ps and "+ellps=" not in ps and "+a=" not in ps:
            ref_def += " " + crs_ell
        theirs = run_cct("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step " + ref_def, pts)
        for p, o, t in zip(pts, ours, theirs):
            if o is None or t is None:
                continue
            tx, ty = t[0] * units, t[1] * units
            if abs(tx - o[0]) > 0.001 or abs(ty - o[1]) > 0.001:
                raise GenError("%s: %s gives %.3f %.3f at %r, PROJ's %s gives %.3f %.3f"
                               % (where, num, o[0], o[1], p, src, tx, ty))
    if opts.get("ell") == "crs":
        # The grid is defined on an ellipsoid of its own whatever the reference
        # system (a datum whose coordinates EPSG equates with another's).
        if not crs_ell:
            raise GenError("%s: ell=crs needs an EPSG or ESRI CRS" % where)
        steps = steps.replace("{ell}", crs_ell)
    elif "ell" in opts:
        raise GenError("%s: ell=%s not understood (only ell=crs)" % (where, opts["ell"]))
    vals = [o for o in ours if o is not None]
    if not vals:
        raise GenError("%s: the definition of %d gives no value inside its area" % (where, num))
    xw = digits(max(abs(v[0]) for v in vals) / (1.0 if unit == 1 else 0.3048)) + (1 if min(v[0] for v in vals) < 0 else 0)
    yw = digits(max(abs(v[1]) for v in vals) / (1.0 if unit == 1 else 0.3048)) + (1 if min(v[1] for v in vals) < 0 else 0)
    xw, yw = max(xw + 1, 7), max(yw + 1, 7)
    if axis and axis.startswith("ws"):
        axes_de, axes_en = "Westwert;Südwert;Ell. Höhe", "Westing;Southing;Ell. height"
    elif axis and axis.startswith("sw"):
        axes_de, axes_en = "Südwert;Westwert;Ell. Höhe", "Southing;Westing;Ell. height"
    else:
        axes_de, axes_en = "Rechtswert;Hochwert;Ell. Höhe", "Easting;Northing;Ell. height"
    de, en = entry["de"], entry["en"]
    if not de or not en:
        if name is None:
            raise GenError("%s: a PROJ definition needs both names" % where)
        ade, aen = auto_names(name)
        de, en = de or ade, en or aen
    note_de = "; ".join(notes_de + ([entry["note_de"]] if entry["note_de"] else []))
    note_en = "; ".join(notes_en + ([entry["note_en"]] if entry["note_en"] else []))
    row = {"number": str(num), "kind": "proj", "def": steps, "zones": "", "zone_names": "",
           "ref": ref, "unit": str(unit) + (" fixed" if opts.get("unitfixed") else ""),
           "axes_de": axes_de, "axes_en": axes_en,
           "form": "0 %d %d 5" % (xw, yw),
           "pattern": "%s.###;%s.###;#####.###" % ("#" * xw, "#" * yw),
           "area": area_text(area), "de": de, "en": en, "note_de": note_de, "note_en": note_en}
    return row, epsg_code


def digits(v):
    return max(1, len(str(int(abs(v)))))


def run_cct(pipeline, pts, decimals=6):
    inp = "".join("%r %r 0 0\n" % p for p in pts)
    out = subprocess.run(["cct", "-d", str(decimals)] + pipeline.split(), input=inp, capture_output=True, text=True)
    if out.returncode != 0:
        raise GenError("cct %s: %s" % (pipeline, out.stderr.strip()))
    res = []
    for line in out.stdout.splitlines():
        v = line.split()
        try:
            x, y = float(v[0]), float(v[1])
            res.append(None if (math.isinf(x) or math.isnan(x) or abs(x) > 1e12) else (x, y))
        except (ValueError, IndexError):
            res.append(None)
    return res


def op_pipeline(code):
    out = subprocess.run(["projinfo", "-q", "-k", "operation", "-o", "PROJ", "--single-line", "EPSG:%d" % code],
                         capture_output=True, text=True)
    lines = [x for x in out.stdout.splitlines() if x.startswith("+proj")]
    if out.returncode != 0 or not lines:
        raise GenError("projinfo cannot give the operation EPSG:%d: %s" % (code, out.stderr.strip()))
    return lines[-1]


def check_shift(db, codes, p, ell, area, where):
    """Our Helmert row moves a point of the area as PROJ's EPSG operations do (within 2 cm;
    a chain of operations is composed to first order, hence the tolerance)."""
    if area is None:
        return
    lon = (area[0] + area[2]) / 2
    lat = (area[1] + area[3]) / 2
    ours = run_cct("+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart %s "
                   "+step +proj=helmert +x=%r +y=%r +z=%r +rx=%r +ry=%r +rz=%r +s=%r +convention=position_vector "
                   "+step +inv +proj=cart +ellps=WGS84 +step +proj=unitconvert +xy_in=rad +xy_out=deg"
                   % ((ell_params(ell),) + tuple(p)), [(lon, lat)], 10)[0]
    x, y = lat, lon  # EPSG geographic CRS: latitude first
    for inverse, code, epoch in codes:
        pipe = op_pipeline(code)
        src_type = db.one("select type from geodetic_crs where auth_name='EPSG' and code=?",
                          (str(db.helmert(code)["source_crs_code"]),))
        if src_type and src_type[0] == "geocentric":
            if pipe.startswith("+proj=pipeline"):
                pipe = pipe[len("+proj=pipeline"):].strip()
            else:
                pipe = "+step " + pipe
            pipe = ("+proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad "
                    "+step +proj=cart +ellps=GRS80 " + pipe + " +step +inv +proj=cart +ellps=GRS80 "
                    "+step +proj=unitconvert +xy_in=rad +xy_out=deg +step +proj=axisswap +order=2,1")
        if inverse:
            pipe = "+proj=pipeline +inv +step " + pipe if not pipe.startswith("+proj=pipeline") else pipe.replace(
                "+proj=pipeline", "+proj=pipeline +inv", 1)
        inp = "%r %r 0 %r\n" % (x, y, epoch if epoch else 2000.0)
        r = subprocess.run(["cct", "-d", "9"] + pipe.split(), input=inp, capture_output=True, text=True)
        v = r.stdout.split()
        if r.returncode != 0 or len(v) < 2:
            return  # PROJ cannot run it without a grid or such: nothing to compare
        x, y = float(v[0]), float(v[1])
    if ours is None:
        return
    # x, y: latitude, longitude after PROJ's chain (when the chain ran forward).
    dlat = (x - ours[1]) * 111000.0
    dlon = (y - ours[0]) * 111000.0 * math.cos(math.radians(lat))
    if abs(dlat) > 0.02 or abs(dlon) > 0.02:
        raise GenError("%s: the shift moves (%.4f, %.4f) to (%.9f, %.9f); PROJ's EPSG operations give (%.9f, %.9f)"
                       % (where, lon, lat, ours[0], ours[1], y, x))


def hub_datums(db):
    """Datum codes that this registry ties to WGS 84 without a shift."""
    out = set()
    for c in list(HUB_CRS) + list(WGS84_CRS):
        d = db.datum_of_crs(c)
        if d is not None:
            out.add(d)
    # WGS 84 realisations are members of the WGS 84 ensemble.
    for ens in ("6326", "6258"):
        for (m,) in db.db.execute("select member_code from geodetic_datum_ensemble_member where ensemble_code=?",
                                  (ens,)):
            out.add(int(m))
    return out


def op_extent(db, code):
    for table in ("helmert_transformation", "grid_transformation", "other_transformation", "concatenated_operation"):
        r = db.extent(table, "EPSG", code)
        if r:
            return fix_area(r[:4]), r[4]
    raise GenError("operation EPSG:%s has no area of use in proj.db" % code)


def box_size(a):
    w, s, e, n = a
    return max(e - w, 0.0) * max(n - s, 0.0)


def best_op(db, datum_code, hubs, where_text, where, crs_area=None):
    """The Helmert transformation from a datum to the hub that EPSG gives with the best
    accuracy (inside an area whose name contains where_text when given). Without an area
    name, transformations that serve at least a third of the datum's area come first, so
    that a country's datum does not get the parameters of one oil field."""
    cands = []
    for (code, acc, src, tgt, dep, method) in db.db.execute(
            "select code, accuracy, source_crs_code, target_crs_code, deprecated, method_code "
            "from helmert_transformation where auth_name='EPSG'"):
        if dep:
            continue
        sd, td = db.datum_of_crs(src), db.datum_of_crs(tgt)
        if not ((sd == datum_code and td in hubs) or (td == datum_code and sd in hubs)):
            continue
        if str(method) not in PV_METHODS | CF_METHODS | T_METHODS | MB_METHODS:
            continue
        if db.helmert(code)["rate_tx"] is not None:
            continue
        area, aname = op_extent(db, code)
        if where_text and where_text.lower() not in aname.lower():
            continue
        to_wgs = 0 if db.datum_of_crs(tgt) in {db.datum_of_crs(c) for c in WGS84_CRS} | {6326} else 1
        small = 0
        if not where_text and crs_area and box_size(crs_area) > 0:
            small = 0 if box_size(area) >= box_size(crs_area) / 3 else 1
        cands.append((small, acc if acc is not None else 999.0, to_wgs, int(code)))
    if not cands:
        raise GenError("%s: EPSG has no Helmert transformation to WGS 84 for datum %s%s"
                       % (where, datum_code, " in %r" % where_text if where_text else ""))
    cands.sort()
    return cands[0][3]


def build_ref(builder, num, entry):
    """One reference-system row (helmert or ntv2), and its ellipsoid constants."""
    db = builder.db
    where = entry["where"]
    opts = entry["opts"]
    datum = entry["a"]
    notes_de, notes_en = [], []
    area = None
    geo_code = None
    m = re.fullmatch(r"(EPSG):(\d+)", datum)
    if m:
        geo_code = int(m.group(2))
        g = db.geodetic("EPSG", geo_code)
        # The code also becomes the EPSG code of our geographic system on this
        # datum (catalogue_epsg.txt), so it must name the geographic 2D CRS,
        # not the geocentric or 3D one of the same datum.
        if g["type"] != "geographic 2D":
            raise GenError("%s: EPSG:%d is a %s CRS; give the geographic 2D CRS of the datum"
                           % (where, geo_code, g["type"]))
        ell_auth, ell_code = db.datum_ellipsoid(g["datum"])
        ext = db.extent("geodetic_crs", "EPSG", geo_code)
        if ext:
            area = fix_area(ext[:4])
        crs_name = g["name"]
        datum_code = int(g["datum"][1])
    else:
        m = re.fullmatch(r"ELL:(EPSG):(\d+)", datum)
        if not m:
            raise GenError("%s: datum %r is neither EPSG:geodetic CRS nor ELL:EPSG:ellipsoid" % (where, datum))
        ell_auth, ell_code = "EPSG", m.group(2)
        crs_name = None
        datum_code = None
    ell_num, ell = builder.ellipsoid_number(ell_auth, ell_code)
    op = entry["b"]
    p = [0.0] * 7
    acc = None
    kind = "helmert"
    grid = partner = equivalent = ""
    if op.startswith("NTV2:"):
        w = op[5:].split()
        if len(w) != 6 or w[3] not in ("source", "target"):
            raise GenError("%s: NTV2:pattern FROM TO source|target partner=N equivalent=N" % where)
        kv = dict(x.split("=") for x in w[4:])
        kind = "ntv2"
        grid = " ".join(w[:4])
        partner, equivalent = kv["partner"], kv["equivalent"]
    elif op == "NULL":
        notes_de.append("ohne Verschiebung")
        notes_en.append("no shift")
    elif re.fullmatch(r"(PV|CF|T):.*", op):
        k, vals = op.split(":", 1)
        v = [float(x) for x in vals.split(",")]
        p = v + [0, 0, 0, 0] if k == "T" else to_pv(v, k.lower())
    else:
        if op.startswith("BEST"):
            if datum_code is None:
                raise GenError("%s: BEST needs a geodetic CRS" % where)
            code = best_op(db, datum_code, builder.hubs, op[5:] if op.startswith("BEST:") else "", where, area)
            op = "EPSG:%d" % code
        codes = []
        for part in op.split("+"):
            mm = re.fullmatch(r"(?:(-))?EPSG:(\d+)(?:@([\d.]+))?", part)
            if not mm:
                raise GenError("%s: operation %r" % (where, part))
            codes.append((mm.group(1) == "-", int(mm.group(2)), float(mm.group(3)) if mm.group(3) else None))
        cur_datum = datum_code
        if "like" in opts:
            # The datum has no transformation of its own in EPSG: it borrows that of a
            # closely related datum, which the note names.
            cur_datum = db.datum_of_crs(int(opts["like"].split(":")[1]))
        total = [0.0] * 7
        used = []
        steps = []
        for inverse, code, epoch in codes:
            h = helmert_params(db, code, epoch)
            hp = to_pv(h["p"], h["conv"])
            sd, td = db.datum_of_crs(h["src"]), db.datum_of_crs(h["tgt"])
            flipped = False
            if inverse or (cur_datum is not None and td == cur_datum and sd != cur_datum):
                hp = [-x for x in hp]
                sd, td = td, sd
                flipped = True
            steps.append((flipped, code, epoch))
            if cur_datum is not None and sd != cur_datum:
                raise GenError("%s: EPSG:%d starts at datum %s, the chain stands at %s" % (where, code, sd, cur_datum))
            total = compose(total, hp)
            cur_datum = td
            used.append("%d%s" % (code, " (Epoche %s)" % fmt(epoch) if epoch else ""))
            if h["acc"] is not None:
                acc = (acc or 0) + h["acc"]
            if h["deprecated"] and "deprecated" not in opts:
                raise GenError("%s: EPSG:%d is deprecated" % (where, code))
        if cur_datum not in builder.hubs:
            raise GenError("%s: the chain ends at datum %s, which is not tied to WGS 84 here" % (where, cur_datum))
        p = total
        check_shift(db, steps, p, ell, area, where)
        label = ", ".join(used)
        notes_de.append("EPSG-Transformation " + label)
        notes_en.append("EPSG transformation " + label.replace("Epoche", "epoch"))
        wgs = {db.datum_of_crs(c) for c in WGS84_CRS} | {6326}
        if cur_datum not in wgs:
            hub_name = [HUB_CRS[c] for c in HUB_CRS if db.datum_of_crs(c) == cur_datum]
            if hub_name:
                notes_de.append("endet bei %s (hier WGS 84 gleichgesetzt)" % hub_name[0])
                notes_en.append("ends at %s (taken as WGS 84 here)" % hub_name[0])
        if acc:
            notes_de.append("Genauigkeit etwa %s m" % fmt(round(acc, 2)).replace(".", ","))
            notes_en.append("accuracy about %s m" % fmt(round(acc, 2)))
        if "area" not in opts:
            area, _ = op_extent(db, codes[0][1])
    if geo_code:
        notes_de.insert(0, "EPSG %d" % geo_code)
        notes_en.insert(0, "EPSG %d" % geo_code)
    if "same" in opts:
        notes_de.append("Verschiebung wie Bezugssystem %s" % opts["same"])
        notes_en.append("same shift as reference system %s" % opts["same"])
    if "area" in opts:
        a = opts["area"]
        if a == "none":
            area = None
        elif a == "crs":
            pass
        elif a.startswith("op:"):
            area, _ = op_extent(db, int(a[3:]))
        else:
            area = parse_area(a, db, where)
    de, en = entry["de"], entry["en"]
    if not de or not en:
        if crs_name is None:
            raise GenError("%s: names needed" % where)
        de, en = de or crs_name, en or crs_name
    note_de = "; ".join(notes_de + ([entry["note_de"]] if entry["note_de"] else []))
    note_en = "; ".join(notes_en + ([entry["note_en"]] if entry["note_en"] else []))
    row = {"number": str(num), "kind": kind, "ellipsoid": str(ell_num), "shift": "" if kind == "ntv2" else shift_text(p),
           "grid": grid, "partner": partner, "equivalent": equivalent, "area": area_text(area), "de": de, "en": en,
           "note_de": note_de, "note_en": note_en}
    return row, ell, geo_code


def declare_equal_shifts(base_ref, rows):
    """A reference system whose ellipsoid and shift equal those of another number says so
    in its note (whatever the areas), so that no number stands silently for another."""
    seen = {}
    for r in list(base_ref.values()) + rows:
        if r["kind"] not in ("helmert", "hub"):
            continue
        key = (r["ellipsoid"], r["shift"])
        if key not in seen:
            seen[key] = r["number"]
            continue
        if r in rows and "same shift as reference system" not in r["note_en"]:
            other = seen[key]
            r["note_de"] = "; ".join(x for x in (r["note_de"], "Verschiebung wie Bezugssystem %s" % other) if x)
            r["note_en"] = "; ".join(x for x in (r["note_en"], "same shift as reference system %s" % other) if x)


def declare_equal_projections(base_cs, rows):
    """A coordinate system whose projection and standard reference system equal those of
    another number (several Minnesota counties share one, for example) says so in its note."""
    seen = {}
    for r in list(base_cs.values()) + rows:
        if r["kind"] != "proj":
            continue
        key = (r["def"], r["zones"], r["ref"].split()[0])
        if key not in seen:
            seen[key] = r["number"]
            continue
        if r in rows and "same projection as coordinate system" not in r["note_en"]:
            other = seen[key]
            r["note_de"] = "; ".join(x for x in (r["note_de"], "Abbildung wie Koordinatensystem %s" % other) if x)
            r["note_en"] = "; ".join(x for x in (r["note_en"], "same projection as coordinate system %s" % other) if x)


def write_table(path, columns, rows, comment):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for line in comment:
            f.write("# %s\n" % line if line else "#\n")
        f.write(" | ".join(columns) + "\n")
        for r in rows:
            f.write(" | ".join(str(r[c]) for c in columns).rstrip() + "\n")


def first_row(items, want_ref=None, ref_rows=None):
    """The catalogue row to name for an EPSG code: the first one offering the system that
    also lists the reference system."""
    for cont, idx, key, text, ref in items:
        if want_ref is None or ref_rows is None or (cont, idx) in ref_rows.get(want_ref, set()):
            return cont, key
    return items[0][0], items[0][2]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--db", default="/usr/share/proj/proj.db")
    ap.add_argument("--map", default=os.path.join(HERE, "registry_map.tsv"))
    ap.add_argument("--offered", default=os.path.join(ROOT, "catalogue", "numbers_offered.txt"))
    ap.add_argument("--supplement", default=os.path.join(GEO_DIR, "catalogue_supplement.txt"))
    ap.add_argument("--out", default=GEO_DIR)
    ap.add_argument("--check-only", action="store_true", help="check, write nothing")
    ap.add_argument("--partial", action="store_true", help="write even when numbers lack a definition")
    args = ap.parse_args()
    try:
        return run(args)
    except GenError as e:
        print("gen_registry: %s" % e, file=sys.stderr)
        return 1


def run(args):
    db = Db(args.db)
    base_cs = {int(r["number"]): r for r in read_table(os.path.join(GEO_DIR, "coordsystems.txt"))}
    base_ref = {int(r["number"]): r for r in read_table(os.path.join(GEO_DIR, "refsystems.txt"))}
    base_ell = {int(r["number"]): r for r in read_table(os.path.join(GEO_DIR, "ellipsoids.txt"))}
    base_codes = set()
    for r in read_table(os.path.join(GEO_DIR, "epsg.txt")):
        a, _, b = r["code"].partition("-")
        base_codes.update(range(int(a), int(b or a) + 1))
    map_cs, map_ref, pending = read_map(args.map)
    systems, refs = offered_numbers(args.offered, args.supplement)
    ref_rows = {r: {(c, i) for c, i, _, _, _ in items} for r, items in refs.items()}

    # Every offered number needs a definition.
    missing_cs = sorted(n for n in systems if n not in base_cs and n not in map_cs and n not in pending)
    if pending:
        print("gen_registry: note: %d coordinate systems are pending (no definition yet): %s"
              % (len(pending), ", ".join(map(str, sorted(pending)))), file=sys.stderr)
    missing_ref = sorted(n for n in refs if n not in base_ref and n not in map_ref)
    for n, items in systems.items():
        for cont, idx, key, text, r in items:
            if r is not None and r not in base_ref and r not in map_ref and r not in missing_ref:
                missing_ref.append(r)
    problems = []
    if missing_cs:
        problems.append("coordinate systems without a definition: %s" % ", ".join(map(str, missing_cs)))
    if missing_ref:
        problems.append("reference systems without a definition: %s" % ", ".join(map(str, sorted(missing_ref))))
    unused_cs = sorted(n for n in map_cs if n not in systems and n not in base_cs)
    unused_ref = sorted(n for n in map_ref if n not in refs and n not in base_ref)
    for n in unused_cs:
        print("gen_registry: note: coordinate system %d is defined but no catalogue row offers it" % n,
              file=sys.stderr)
    for n in unused_ref:
        print("gen_registry: note: reference system %d is defined but no catalogue row offers it" % n,
              file=sys.stderr)

    builder = Builder(db, dict(base_ell))
    builder.hubs = hub_datums(db)
    ref_out, cs_out, epsg_out = [], [], []
    ref_ell = {}
    for num, row in base_ref.items():
        if row["ellipsoid"]:
            e = base_ell[int(row["ellipsoid"])]
            a = float(e["a"])
            rf = float(e["rf"]) if e["rf"] else 0.0
            b = float(e["b"]) if e["b"] else None
            ref_ell[num] = {"a": a, "rf": rf if rf else None, "b": b if not rf else None}
    ref_geo = {}
    for num in sorted(map_ref):
        if num in base_ref:
            print("gen_registry: note: reference system %d is in refsystems.txt; its map entry is not used" % num,
                  file=sys.stderr)
            continue
        row, ell, geo_code = build_ref(builder, num, map_ref[num])
        ref_out.append(row)
        ref_ell[num] = ell
        if geo_code:
            ref_geo[num] = geo_code

    declare_equal_shifts(base_ref, ref_out)

    def ell_for(ref, where):
        if ref in ref_ell:
            return ref_ell[ref]
        r = base_ref.get(ref)
        raise GenError("%s: reference system %d has no ellipsoid here (kind %s)"
                       % (where, ref, r["kind"] if r else "unknown"))

    codes_seen = {}
    for num in sorted(map_cs):
        if num in base_cs:
            print("gen_registry: note: coordinate system %d is in coordsystems.txt; its map entry is not used" % num,
                  file=sys.stderr)
            continue
        entry = map_cs[num]
        std = int(entry["a"].split()[0])
        row, code = build_cs(builder, num, entry, ell_for)
        cs_out.append(row)
        if code and code not in base_codes:
            if code in codes_seen:
                raise GenError("%s: EPSG %d stands for system %d already (%s)"
                               % (entry["where"], code, codes_seen[code][0], codes_seen[code][1]))
            codes_seen[code] = (num, entry["where"])
            items = systems.get(num)
            if items:
                cont, key = first_row(items, std, ref_rows)
                epsg_out.append({"code": str(code), "system": str(num), "ref": str(std), "zone": "1000",
                                 "nozone": "F", "3d": "F", "unit": "1000", "continent": cont, "country": key})
    # A geographic EPSG code names our geographic system with the reference system that
    # stands for its datum -- only where one reference system alone does.
    users = {}
    for num, code in ref_geo.items():
        users.setdefault(code, []).append(num)
    for code, nums in sorted(users.items()):
        if len(nums) != 1 or code in base_codes or code in codes_seen:
            continue
        num = nums[0]
        items = refs.get(num)
        if not items:
            continue
        codes_seen[code] = (num, "")
        epsg_out.append({"code": str(code), "system": "6", "ref": str(num), "zone": "1000", "nozone": "F",
                         "3d": "F", "unit": "1000", "continent": items[0][0], "country": items[0][2]})

    declare_equal_projections(base_cs, cs_out)
    if problems:
        for p in problems:
            print("gen_registry: %s" % p, file=sys.stderr)
        if not args.check_only and not args.partial:
            return 1
    if args.check_only:
        return 0 if not problems else 1
    head = ["Generated by scripts/gen_registry.py from scripts/registry_map.tsv and PROJ's EPSG database.",
            "Do not edit: change the map and run the script again. Columns as in the base file (README.md)."]
    write_table(os.path.join(args.out, "catalogue_refsystems.txt"), REF_COLUMNS, ref_out,
                ["Reference systems of the catalogue's countries."] + head)
    write_table(os.path.join(args.out, "catalogue_coordsystems.txt"), CS_COLUMNS, cs_out,
                ["Coordinate systems of the catalogue's countries."] + head)
    ells = [builder.new_ells[k] for k in sorted(builder.new_ells)]
    write_table(os.path.join(args.out, "catalogue_ellipsoids.txt"), ELL_COLUMNS, ells,
                ["Ellipsoids of the catalogue's reference systems that ellipsoids.txt lacks."] + head)
    write_table(os.path.join(args.out, "catalogue_undefined.txt"), UNDEF_COLUMNS,
                [pending[k] for k in sorted(pending)],
                ["Coordinate systems that a catalogue row offers but that have no definition yet: the",
                 "library lists their names and refuses every computation with the reason given here."] + head)
    epsg_out.sort(key=lambda r: int(r["code"]))
    write_table(os.path.join(args.out, "catalogue_epsg.txt"), EPSG_COLUMNS, epsg_out,
                ["EPSG codes of the catalogue's systems: the code, our system and reference system, and the",
                 "catalogue row (continent key, country key) that offers both."] + head)
    print("gen_registry: %d coordinate systems, %d reference systems, %d ellipsoids, %d EPSG codes"
          % (len(cs_out), len(ref_out), len(ells), len(epsg_out)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
