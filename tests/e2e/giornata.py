#!/usr/bin/env python3
"""A user's whole day with Pesalibro, driven from outside through the keyboard and the mouse.

The installed program runs on its own X server (Xvfb, no window manager) and is driven only with
xdotool: windows are found by their captions, pictures are clicked at the places the windows are
drawn with, texts are typed. Afterwards the files the program wrote are read back by the reader in
this script, which knows the formats but shares no code with the program.

    giornata.py --build <build dir> [--screenshots <dir>] [--keep]

Exit status 0 when the whole journey passed, 1 with the failed step named otherwise, 77 when a
tool the journey needs is missing.
"""

import argparse
import ctypes
import datetime
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
JOURNEY_LIMIT = 300  # seconds for the whole journey, well below the CTest timeout
WAIT = 20            # seconds for a window to come or go

TOOLS = ("Xvfb", "xdotool", "import", "compare", "pdftotext", "pdfinfo")

# Captions, as the windows show them (the program's own captions start with a space).
LOGIN = r"^ Pesalibro - "
BOX = r"^Pesalibro$"
AVVIO = r"^ Pesalibro$"
CREA = r"^ Pesalibro - Creazione nuovo diario$"
APRI = r"^ Pesalibro - Apertura diario$"
DIARIO = r"^ Pesalibro - Gestione diario$"
TROVA = r"^ Trova schede in archivio$"
IMC = r"^ Calcolo Indice di Massa Corporea \(I\.M\.C\.\)$"
EXCEL = r"^ Esporta diario alimentare in Microsoft Excel$"
STAMPA_SCHEDA = r"^ Stampa scheda$"
DIALOGO_STAMPA = r"^Stampa"

DIARIO_NOME = "Rossi Mario - dieta mediterranea"

# Control places inside the centred panels of the windows (x, y, width, height).
PANEL_AVVIO = (995, 692)
PANEL_DIARIO = (994, 692)
btnCrea = (50, 530, 395, 53)
btnApri_avvio = (534, 530, 395, 53)
imgEsci = (960, 662, 17, 18)
btnApplica = (706, 602, 258, 45)
lstFiles = (34, 224, 926, 298)
btnApri = (686, 602, 258, 45)

cmdNuovo = (24, 26, 37, 39)
cmdSalva = (64, 26, 37, 39)
cmdTrova = (104, 26, 37, 39)
cmdStampaScheda = (161, 28, 148, 32)
cmdPrimo = (498, 26, 37, 39)
cmdAvanti = (680, 26, 37, 39)
cmdUltimo = (722, 26, 37, 39)
cmdExcel = (780, 26, 37, 39)
cmdIMC = (835, 26, 37, 39)
cmdEsci = (934, 26, 37, 39)
lblPosizione = (576, 34, 104, 24)
shpSfondo01 = (16, 80, 962, 554)

MEALS = (24, 282)  # panPasti inside the editor's panel


def meal(x, y, w=94):
    return (MEALS[0] + x, MEALS[1] + y, w, 22)


FIELDS = {
    "txtPaziente": (92, 158, 304, 22),
    "txtSesso": (406, 158, 48, 22),
    "txtDataNasc": (464, 158, 130, 22),
    "txtStatura": (630, 158, 115, 22),
    "txtRecapito": (754, 158, 204, 22),
    "txtPeso": (116, 232, 140, 26),
    "txtObiettivo": (476, 232, 140, 26),
    "txtColazione_G1": meal(96, 32, 414),
    "txtColKcal_G1": meal(832, 32),
    "txtSpuntino_G1": meal(96, 76, 414),
    "txtSpuKcal_G1": meal(832, 76),
    "txtPranzo_G1": meal(96, 120, 414),
    "txtPraKcal_G1": meal(832, 120),
    "txtCena_G1": meal(96, 208, 414),
    "txtCenKcal_G1": meal(832, 208),
    "txtAttivita": (36, 588, 358, 22),
    "txtGirovita": (458, 588, 93, 22),
    "txtNote": (600, 588, 358, 22),
}

# The list window: client 862 x 560 with its 833 x 529 panel centred.
PANEL_TROVA = (833, 529)
txtTrova = (112, 122, 593, 22)
btnTrova = (710, 117, 105, 30)
lstRecords = (16, 176, 801, 273)

# The calculator: panel at (15, 15) of the window; its closing buttons are in window places.
btnUomo = (15 + 403, 15 + 456, 280, 30)
btnChiudi_imc = (511, 590, 204, 30)

# The export window: client 862 x 560 with its 837 x 533 panel centred.
PANEL_EXCEL = (837, 533)
cmdEsporta = (566, 15, 49, 50)
cmdEsci_excel = (766, 15, 40, 50)

btnStampa_scheda = (208, 243, 137, 28)

# The sheets of the day as the user types them, and what the diary must hold afterwards.
PERSONA = {
    "txtPaziente": "Rossi Mario",
    "txtSesso": "m",
    "txtDataNasc": "15/03/1970",
    "txtStatura": "178",
    "txtRecapito": "333 1234567",
}
SCHEDA_1 = {
    "txtPeso": "82,4",
    "txtObiettivo": "75",
    "txtColazione_G1": "Latte parzialmente scremato e fette biscottate",
    "txtColKcal_G1": "350",
    "txtPranzo_G1": "Pasta al pomodoro, insalata mista",
    "txtPraKcal_G1": "700",
    "txtAttivita": "Camminata veloce 30 minuti",
    "txtGirovita": "98",
    "txtNote": "Prima settimana",
}
SCHEDA_2 = {
    "txtPeso": "81,9",
    "txtSpuntino_G1": "Una mela",
    "txtSpuKcal_G1": "80",
    "txtCena_G1": "Pesce alla griglia e verdure",
    "txtCenKcal_G1": "600",
    "txtNote": "Secondo giorno",
}
NOTA_RICHIAMATA = "Prima settimana, riletta"


class JourneyFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise JourneyFailed(message)


# ---------------------------------------------------------------------------------------------
# Processes: everything started here dies with this script, even when it is killed outright.

PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
    os.setpgrp()


class Processes:
    def __init__(self):
        self.started = []

    def start(self, args, **kw):
        p = subprocess.Popen(args, preexec_fn=_die_with_parent, **kw)
        self.started.append(p)
        return p

    def stop_all(self):
        for p in reversed(self.started):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    try:
                        os.killpg(p.pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                    p.wait(timeout=5)


# ---------------------------------------------------------------------------------------------
# The X side.

class Screen:
    def __init__(self, display, shots_dir, program):
        self.env = dict(os.environ, DISPLAY=display)
        self.shots_dir = shots_dir
        self.program = program
        self.shot_number = 0

    def xdotool(self, *args, check_rc=True):
        r = subprocess.run(("xdotool",) + tuple(str(a) for a in args), env=self.env,
                           capture_output=True, text=True, timeout=30)
        if check_rc and r.returncode != 0:
            raise JourneyFailed("xdotool %s failed: %s" % (" ".join(map(str, args)), r.stderr.strip()))
        return r.stdout

    def program_alive(self):
        return self.program.poll() is None

    def visible(self, caption):
        out = self.xdotool("search", "--onlyvisible", "--name", caption, check_rc=False)
        return [int(w) for w in out.split()]

    def wait_window(self, caption, what, exclude=()):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            check(self.program_alive(), "the program ended while waiting for %s" % what)
            ids = [w for w in self.visible(caption) if w not in exclude]
            if ids:
                time.sleep(0.3)  # let the window paint before it is looked at or typed into
                return ids[-1]
            time.sleep(0.1)
        raise JourneyFailed("%s did not appear within %d s (caption %r)" % (what, WAIT, caption))

    def wait_gone(self, window, what):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            if not self.program_alive():
                return
            if window not in self.visible("."):
                time.sleep(0.2)
                return
            time.sleep(0.1)
        raise JourneyFailed("%s did not close within %d s" % (what, WAIT))

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        g = dict(line.split("=", 1) for line in out.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def panel_origin(self, window, panel_size):
        x, y, w, h = self.geometry(window)
        return x + (w - panel_size[0]) // 2, y + (h - panel_size[1]) // 2

    def click(self, origin, place, button=1, repeat=1, at=None):
        """Clicks a control at its centre, or at (dx, dy) inside it."""
        px, py, w, h = place
        dx, dy = at if at else (w // 2, h // 2)
        x, y = origin[0] + px + dx, origin[1] + py + dy
        self.xdotool("mousemove", "--sync", x, y)
        time.sleep(0.1)
        if repeat > 1:
            self.xdotool("click", "--repeat", repeat, "--delay", 120, button)
        else:
            self.xdotool("click", button)
        time.sleep(0.25)

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", window, check_rc=False)

    def type(self, text):
        self.xdotool("type", "--delay", 30, "--", text)
        time.sleep(0.15)

    def key(self, *keys):
        self.xdotool("key", "--delay", 60, *keys)
        time.sleep(0.25)

    def shoot(self, name):
        self.shot_number += 1
        path = os.path.join(self.shots_dir, "%02d-%s.png" % (self.shot_number, name))
        subprocess.run(("import", "-window", "root", path), env=self.env, capture_output=True, timeout=30)
        return path

    def grab_region(self, origin, place, path):
        """A piece of the screen, for comparing what two moments showed."""
        x, y, w, h = place
        subprocess.run(("import", "-window", "root", "-crop",
                        "%dx%d+%d+%d" % (w, h, origin[0] + x, origin[1] + y), "+repage", path),
                       env=self.env, capture_output=True, timeout=30, check=True)
        return path


def differing_pixels(a, b):
    r = subprocess.run(("compare", "-metric", "AE", a, b, "null:"), capture_output=True, text=True,
                       timeout=30)
    return int(float(r.stderr.split()[0]))


# ---------------------------------------------------------------------------------------------
# The independent reader of what the program stored.

RECORD = 2180
# (field, capacity, offset) of a diary sheet on disk: a length byte, then the characters in 1252.
LAYOUT = (
    ("Paziente", 50, 0), ("Sesso", 1, 51), ("DataNasc", 10, 53), ("Statura", 3, 64),
    ("Recapito", 50, 68), ("Peso", 10, 119), ("Data", 10, 130), ("Obiettivo", 10, 141),
    ("Differenza", 10, 152), ("Colazione_G1", 250, 163), ("Spuntino_G1", 250, 414),
    ("Pranzo_G1", 250, 665), ("Merenda_G1", 250, 916), ("Cena_G1", 250, 1167),
    ("ColProteine_G1", 12, 1418), ("SpuProteine_G1", 12, 1431), ("PraProteine_G1", 12, 1444),
    ("MerProteine_G1", 12, 1457), ("CenProteine_G1", 12, 1470), ("ColGrassi_G1", 12, 1483),
    ("SpuGrassi_G1", 12, 1496), ("PraGrassi_G1", 12, 1509), ("MerGrassi_G1", 12, 1522),
    ("CenGrassi_G1", 12, 1535), ("ColCarbo_G1", 12, 1548), ("SpuCarbo_G1", 12, 1561),
    ("PraCarbo_G1", 12, 1574), ("MerCarbo_G1", 12, 1587), ("CenCarbo_G1", 12, 1600),
    ("ColKcal_G1", 8, 1613), ("SpuKcal_G1", 8, 1622), ("PraKcal_G1", 8, 1631),
    ("MerKcal_G1", 8, 1640), ("CenKcal_G1", 8, 1649), ("TotKcal_G1", 15, 1658),
    ("Attivita", 250, 1674), ("Girovita", 3, 1925), ("Note", 250, 1929),
)


def read_sheets(path):
    data = open(path, "rb").read()
    check(len(data) % RECORD == 0, "%s is %d bytes, not a whole number of %d-byte records"
          % (os.path.basename(path), len(data), RECORD))
    sheets = []
    for k in range(len(data) // RECORD):
        rec = data[k * RECORD:(k + 1) * RECORD]
        sheet = {}
        for name, cap, off in LAYOUT:
            n = rec[off]
            check(n <= cap, "record %d: length byte %d of %s at offset %d exceeds %d" % (k, n, name, off, cap))
            sheet[name] = rec[off + 1:off + 1 + n].decode("cp1252")
            sheet["_raw_" + name] = rec[off:off + 1 + n]
        sheets.append(sheet)
    return sheets


def expect_fields(sheet, label, expected):
    for name, value in expected.items():
        check(sheet[name] == value, "%s: %s is %r, expected %r" % (label, name, sheet[name], value))


def is_today(text):
    m = re.fullmatch(r"(\d\d)\D(\d\d)\D(\d{4})", text)
    if not m:
        return False
    shown = datetime.date(int(m.group(3)), int(m.group(2)), int(m.group(1)))
    return abs((shown - datetime.date.today()).days) <= 1  # a journey may cross midnight


def check_diary(folder):
    path = os.path.join(folder, DIARIO_NOME + ".dia")
    check(os.path.isfile(path), "the diary file %r does not exist" % path)
    sheets = read_sheets(path)
    check(len(sheets) == 2, "the diary holds %d records, expected exactly 2" % len(sheets))
    s1, s2 = sheets
    # The bytes at the documented offsets, not only the decoded texts.
    raw = open(path, "rb").read()
    check(raw[119:125] == b"\x0582,40", "record 1: bytes at 119 are %r, expected length 5 + '82,40'" % raw[119:125])
    check(raw[152:157] == b"\x047,40", "record 1: bytes at 152 are %r, expected length 4 + '7,40'" % raw[152:157])
    check(raw[1658:1663] == b"\x041050", "record 1: bytes at 1658 are %r, expected length 4 + '1050'"
          % raw[1658:1663])
    persona = {"Paziente": "Rossi Mario", "Sesso": "M", "DataNasc": "15/03/1970", "Statura": "178",
               "Recapito": "333 1234567", "Obiettivo": "75,00"}
    expect_fields(s1, "record 1", dict(persona, **{
        "Peso": "82,40", "Differenza": "7,40",
        "Colazione_G1": SCHEDA_1["txtColazione_G1"], "ColKcal_G1": "350",
        "Spuntino_G1": "", "SpuKcal_G1": "0",
        "Pranzo_G1": SCHEDA_1["txtPranzo_G1"], "PraKcal_G1": "700",
        "Merenda_G1": "", "MerKcal_G1": "0", "Cena_G1": "", "CenKcal_G1": "0",
        "TotKcal_G1": "1050", "Attivita": SCHEDA_1["txtAttivita"], "Girovita": "98",
        "Note": NOTA_RICHIAMATA, "ColProteine_G1": "", "PraCarbo_G1": ""}))
    expect_fields(s2, "record 2", dict(persona, **{
        "Peso": "81,90", "Differenza": "6,90",
        "Colazione_G1": "", "ColKcal_G1": "0", "Spuntino_G1": "Una mela", "SpuKcal_G1": "80",
        "Pranzo_G1": "", "PraKcal_G1": "0", "Cena_G1": SCHEDA_2["txtCena_G1"], "CenKcal_G1": "600",
        "TotKcal_G1": "680", "Attivita": "", "Girovita": "0", "Note": "Secondo giorno"}))
    for k, s in enumerate(sheets, 1):
        check(is_today(s["Data"]), "record %d: date %r is not today's date as dd/mm/yyyy" % (k, s["Data"]))
    return sheets


def check_profile(folder):
    path = os.path.join(folder, DIARIO_NOME + ".ini")
    check(os.path.isfile(path), "the profile file %r was not written when the editor closed" % path)
    data = open(path, "rb").read()
    expected = [b"[Dati Personali]", b"Nome=Rossi Mario", b"Sesso=M", b"Data Nascita=15/03/1970",
                b"Statura=178", b"Recapito=333 1234567", b"Peso Obiettivo=75,00"]
    check(b"\n" not in data.replace(b"\r\n", b""), "the profile has a line break other than CR LF: %r" % data)
    lines = data.split(b"\r\n")
    if lines and lines[-1] == b"":
        lines.pop()
    check(lines == expected, "the profile holds %r, expected the seven lines %r" % (lines, expected))


def check_export(folder, sheets):
    path = os.path.join(folder, "Diario_Pesalibro.xls")
    check(os.path.isfile(path), "the export file %r does not exist" % path)
    data = open(path, "rb").read()
    check(b"\r" not in data and b"\n" not in data, "the export file is not a single line")
    text = data.decode("cp1252")
    check(text.startswith("<html"), "the export file starts with %r, not <html" % text[:20])
    check(text.endswith("</html>"), "the export file does not end with </html>")
    check("charset=windows-1252" in text, "the export file does not declare windows-1252")
    rows = re.findall(r"<tr>(.*?)</tr>", text)
    check(len(rows) == 3, "the export file has %d table rows, expected a heading and 2 sheets" % len(rows))
    check(">Cognome e nome</td>" in rows[0], "the export's first row is not the heading row")
    order = ("Paziente", "Sesso", "DataNasc", "Statura", "Recapito", "Peso", "Data", "Obiettivo",
             "Differenza", "Colazione_G1", "ColKcal_G1", "Spuntino_G1", "SpuKcal_G1", "Pranzo_G1",
             "PraKcal_G1", "Merenda_G1", "MerKcal_G1", "Cena_G1", "CenKcal_G1", "TotKcal_G1",
             "Attivita", "Girovita", "Note")
    for k, (row, sheet) in enumerate(zip(rows[1:], sheets), 1):
        cells = re.findall(r'<td style="text-align: left;">(.*?)</td>', row)
        want = [sheet[f] for f in order]
        check(cells == want, "export row %d holds %r, expected %r" % (k, cells, want))


def check_printed_sheet(home):
    pdfs = [os.path.join(home, f) for f in os.listdir(home) if f.lower().endswith(".pdf")]
    check(len(pdfs) == 1, "expected one printed PDF in %s, found %r" % (home, os.listdir(home)))
    info = subprocess.run(("pdfinfo", pdfs[0]), capture_output=True, text=True, timeout=30).stdout
    pages = re.search(r"^Pages:\s+(\d+)", info, re.M)
    check(pages and pages.group(1) == "1", "the printed day sheet has %s pages, expected 1"
          % (pages.group(1) if pages else "no"))
    text = subprocess.run(("pdftotext", "-layout", pdfs[0], "-"), capture_output=True, text=True,
                          timeout=30).stdout
    for piece in (DIARIO_NOME, "Rossi Mario", "82,40 kg", "75,00 kg", "7,40 kg", "KCAL: 350", "1050",
                  NOTA_RICHIAMATA):
        check(piece in text, "the printed day sheet does not show %r" % piece)


# ---------------------------------------------------------------------------------------------
# The journey.

class Journey:
    def __init__(self, screen, folder, home):
        self.s = screen
        self.folder = folder
        self.home = home
        self.editor = None
        self.origin = None
        self.sheets = None

    # Helpers that read like the user's actions.

    def answer_box(self, what, keys=("Return",), exclude=()):
        box = self.s.wait_window(BOX, "the message box " + what, exclude)
        self.s.shoot(re.sub(r"\W+", "-", what).strip("-"))
        self.s.focus(box)
        self.s.key(*keys)
        self.s.wait_gone(box, "the message box " + what)
        return box

    def fill(self, values):
        for name, text in values.items():
            # The cursor goes after the text, which Backspace then removes: number fields let
            # only Backspace, Delete, the arrows and their own characters through.
            x, y, w, h = FIELDS[name]
            self.s.click(self.origin, FIELDS[name], at=(w - 4, h // 2))
            self.s.xdotool("key", "--delay", 10, "--repeat", 60, "--repeat-delay", 10, "BackSpace")
            self.s.type(text)

    def editor_click(self, place):
        self.s.click(self.origin, place)

    # The steps, in the order of the day.

    def login(self):
        login = self.s.wait_window(LOGIN, "the login window")
        self.s.shoot("accesso")
        self.s.focus(login)
        self.s.type("sbagliata")
        self.s.key("Return")
        self.answer_box("password errata")
        check(self.s.visible(LOGIN) == [login] and not self.s.visible(AVVIO),
              "a wrong password did not keep the user at the login window")
        self.s.focus(login)
        self.s.type("parcheggiatore")
        self.s.key("Return")
        self.s.wait_window(AVVIO, "the start screen after the right password")
        self.s.wait_gone(login, "the login window")

    def create_diary(self):
        avvio = self.s.wait_window(AVVIO, "the start screen")
        self.s.shoot("avvio")
        self.s.click(self.s.panel_origin(avvio, PANEL_AVVIO), btnCrea)
        crea = self.s.wait_window(CREA, "the create-diary window")
        self.s.focus(crea)
        self.s.type(DIARIO_NOME)
        self.s.shoot("crea-diario")
        self.s.click(self.s.panel_origin(crea, PANEL_AVVIO), btnApplica)
        self.answer_box("diario creato")
        self.s.wait_gone(crea, "the create-diary window")
        dia = os.path.join(self.folder, DIARIO_NOME + ".dia")
        check(os.path.isfile(dia) and os.path.getsize(dia) == 0, "the new diary file is not an empty file")

    def open_diary(self):
        avvio = self.s.wait_window(AVVIO, "the start screen after creating the diary")
        self.s.click(self.s.panel_origin(avvio, PANEL_AVVIO), btnApri_avvio)
        apri = self.s.wait_window(APRI, "the open-diary window")
        origin = self.s.panel_origin(apri, PANEL_AVVIO)
        self.s.click(origin, lstFiles, at=(120, 12))  # the first and only entry
        self.s.shoot("apri-diario")
        self.s.click(origin, btnApri)
        self.editor = self.s.wait_window(DIARIO, "the diary editor")
        self.s.wait_gone(apri, "the open-diary window")
        self.origin = self.s.panel_origin(self.editor, PANEL_DIARIO)
        self.s.shoot("editor-nuova-scheda")

    def first_sheet(self):
        self.fill(PERSONA)
        self.fill(SCHEDA_1)
        self.s.shoot("scheda-1-compilata")

    def save(self, what):
        self.editor_click(cmdSalva)
        self.answer_box(what)

    def second_sheet(self):
        self.editor_click(cmdNuovo)
        self.s.shoot("nuova-scheda")
        self.fill(SCHEDA_2)
        self.s.shoot("scheda-2-compilata")

    def grab_sheet(self, name):
        """The position label and the field area as the screen shows them now."""
        base = os.path.join(self.s.shots_dir, "tmp-" + name)
        return (self.s.grab_region(self.origin, lblPosizione, base + "-posizione.png"),
                self.s.grab_region(self.origin, shpSfondo01, base + "-campi.png"))

    def navigate(self):
        # Sheet 2 is on screen after its save. Every move below changes the sheet shown, so each
        # waits until the screen has changed: First, Next, First again, Last.
        shots = {"salvata": self.grab_sheet("salvata")}
        before = "salvata"
        for name, place in (("primo", cmdPrimo), ("avanti", cmdAvanti), ("primo-ancora", cmdPrimo),
                            ("ultimo", cmdUltimo)):
            self.editor_click(place)
            deadline = time.monotonic() + WAIT
            while True:
                check(not self.s.visible(BOX), "a message box appeared on %s" % name)
                shots[name] = self.grab_sheet(name)
                if differing_pixels(shots[name][0], shots[before][0]) > 30:
                    break
                check(time.monotonic() < deadline,
                      "the position shown did not change within %d s after %s" % (WAIT, name))
                time.sleep(0.2)
            time.sleep(0.3)
            shots[name] = self.grab_sheet(name)
            self.s.shoot("naviga-" + name)
            before = name
        check(differing_pixels(shots["primo"][1], shots["ultimo"][1]) > 30,
              "the first and the last sheet show the same fields")
        for part in (0, 1):
            check(differing_pixels(shots["avanti"][part], shots["ultimo"][part]) < 30,
                  "Next from the first of two sheets does not show what Last shows")
            check(differing_pixels(shots["primo"][part], shots["primo-ancora"][part]) < 30,
                  "First does not show the same sheet twice")
        for pair in shots.values():
            for p in pair:
                os.remove(p)

    def find_and_recall(self):
        self.editor_click(cmdTrova)
        trova = self.s.wait_window(TROVA, "the record list")
        origin = self.s.panel_origin(trova, PANEL_TROVA)
        self.s.shoot("trova")
        self.s.click(origin, txtTrova)
        self.s.type("peso")
        self.s.click(origin, btnTrova)
        self.s.shoot("trova-peso")
        # Row 1 is sheet 1: the search selected it, the double click recalls it.
        self.s.click(origin, lstRecords, repeat=2, at=(200, 10))
        self.s.wait_gone(trova, "the record list after the double click")
        self.s.shoot("scheda-1-richiamata")
        # Saving the recalled sheet must overwrite record 1, not add a third one.
        self.fill({"txtNote": NOTA_RICHIAMATA})
        self.save("modifiche salvate")

    def bmi(self):
        self.editor_click(cmdIMC)
        imc = self.s.wait_window(IMC, "the body-mass-index window")
        x, y, _, _ = self.s.geometry(imc)
        self.s.click((x, y), btnUomo)
        self.s.shoot("imc")
        self.s.click((x, y), btnChiudi_imc)
        self.s.wait_gone(imc, "the body-mass-index window")

    def export(self):
        self.editor_click(cmdExcel)
        excel = self.s.wait_window(EXCEL, "the export window")
        origin = self.s.panel_origin(excel, PANEL_EXCEL)
        self.s.shoot("esporta")
        self.s.click(origin, cmdEsporta)
        first = self.answer_box("esportare adesso (Si)", ("Return",))
        self.answer_box("aprire il file di Excel (No)", ("Escape",), exclude=(first,))
        check(excel in self.s.visible(EXCEL), "the export window closed after the export")
        self.s.click(origin, cmdEsci_excel)
        self.s.wait_gone(excel, "the export window")

    def print_sheet(self):
        self.editor_click(cmdStampaScheda)
        win = self.s.wait_window(STAMPA_SCHEDA, "the day-sheet print window")
        x, y, _, _ = self.s.geometry(win)
        self.s.shoot("stampa-scheda")
        self.s.click((x, y), btnStampa_scheda)
        dialog = self.s.wait_window(DIALOGO_STAMPA, "the print dialog")
        self.s.shoot("dialogo-stampa")
        # With no printer installed the dialog is set to a PDF file in the home folder.
        self.s.focus(dialog)
        self.s.key("Return")
        self.s.wait_gone(dialog, "the print dialog")
        self.s.wait_gone(win, "the day-sheet print window")
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline and not any(f.endswith(".pdf") for f in os.listdir(self.home)):
            time.sleep(0.1)

    def close_editor(self):
        self.editor_click(cmdEsci)
        avvio = self.s.wait_window(AVVIO, "the start screen after closing the editor")
        self.s.wait_gone(self.editor, "the diary editor")
        self.s.shoot("avvio-dopo-editor")
        return avvio

    def quit(self, avvio):
        self.s.click(self.s.panel_origin(avvio, PANEL_AVVIO), imgEsci)
        try:
            rc = self.s.program.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            raise JourneyFailed("the program is still running %d s after the exit picture" % WAIT)
        check(rc == 0, "the program ended with status %d" % rc)


def run(args):
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print("SKIPPED: the end-to-end journey needs %s (scripts/install-deps.sh installs them)"
              % ", ".join(missing))
        return SKIP

    shots_dir = args.screenshots or os.path.join(args.build, "e2e-screenshots")
    os.makedirs(shots_dir, exist_ok=True)
    for f in os.listdir(shots_dir):
        if f.endswith(".png"):
            os.remove(os.path.join(shots_dir, f))

    work = tempfile.mkdtemp(prefix="pesalibro-e2e-")
    folder = os.path.join(work, "programma")
    home = os.path.join(work, "home")
    os.makedirs(home)
    procs = Processes()
    step_name = "install"
    step_number = 0
    screen = None
    started = time.monotonic()

    def on_alarm(signum, frame):
        raise JourneyFailed("the journey took longer than %d s" % JOURNEY_LIMIT)

    def on_term(signum, frame):
        raise JourneyFailed("stopped by signal %d" % signum)

    signal.signal(signal.SIGALRM, on_alarm)
    signal.signal(signal.SIGTERM, on_term)
    signal.signal(signal.SIGINT, on_term)
    signal.alarm(JOURNEY_LIMIT)
    try:
        r = subprocess.run((args.cmake, "--install", args.build, "--prefix", folder),
                           capture_output=True, text=True, timeout=120)
        check(r.returncode == 0, "cmake --install failed:\n" + r.stdout + r.stderr)
        exe = os.path.join(folder, "pesalibro")
        check(os.access(exe, os.X_OK), "no executable in the installed program folder")
        check(os.path.isfile(os.path.join(folder, "dcloq384.itv")), "no password store in the installed folder")

        step_name = "start Xvfb"
        read_fd, write_fd = os.pipe()
        xvfb = procs.start(("Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                            "-nolisten", "tcp", "-noreset", "-s", "0"),
                           pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        check(number.isdigit() and xvfb.poll() is None, "Xvfb did not start")
        display = ":" + number

        step_name = "start the program"
        env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "XDG_", "ASAN", "UBSAN"))}
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700)
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=home, XDG_RUNTIME_DIR=runtime,
                   LC_ALL="C.UTF-8", QT_LOGGING_RULES="*.debug=false",
                   # no print server: the print dialog always offers its PDF file
                   CUPS_SERVER=os.path.join(work, "nessun-cups.sock"))
        log = open(os.path.join(work, "programma.log"), "w")
        program = procs.start((exe,), cwd=work, env=env, stdout=log, stderr=subprocess.STDOUT)
        screen = Screen(display, shots_dir, program)
        journey = Journey(screen, folder, home)

        steps = (
            ("login with a wrong then the right password", journey.login),
            ("create the diary", journey.create_diary),
            ("open the diary", journey.open_diary),
            ("type the first sheet", journey.first_sheet),
            ("save the first sheet", lambda: journey.save("scheda inserita")),
            ("start and type a second sheet", journey.second_sheet),
            ("save the second sheet", lambda: journey.save("seconda scheda inserita")),
            ("navigate first, next, last", journey.navigate),
            ("search and recall sheet 1 from the list", journey.find_and_recall),
            ("open and close the body-mass-index window", journey.bmi),
            ("export to the spreadsheet file", journey.export),
            ("print the day sheet to PDF", journey.print_sheet),
            ("close the editor", journey.close_editor),
        )
        avvio = None
        for step_number, (step_name, action) in enumerate(steps, 1):
            print("step %2d: %s" % (step_number, step_name), flush=True)
            avvio = action()
        step_number += 1
        step_name = "quit from the start screen"
        print("step %2d: %s" % (step_number, step_name), flush=True)
        journey.quit(avvio)

        step_number += 1
        step_name = "read the diary file"
        print("step %2d: %s" % (step_number, step_name), flush=True)
        sheets = check_diary(folder)
        step_number += 1
        step_name = "read the profile file"
        print("step %2d: %s" % (step_number, step_name), flush=True)
        check_profile(folder)
        step_number += 1
        step_name = "read the spreadsheet file"
        print("step %2d: %s" % (step_number, step_name), flush=True)
        check_export(folder, sheets)
        step_number += 1
        step_name = "read the printed day sheet"
        print("step %2d: %s" % (step_number, step_name), flush=True)
        check_printed_sheet(home)
        signal.alarm(0)
        print("PASSED: the whole day in %.0f s; screenshots in %s" % (time.monotonic() - started, shots_dir))
        return 0
    except (JourneyFailed, subprocess.TimeoutExpired, OSError) as e:
        signal.alarm(0)
        print("FAILED at step %d (%s): %s" % (step_number, step_name, e), flush=True)
        if screen is not None:
            try:
                path = screen.shoot("FALLITO-" + re.sub(r"\W+", "-", step_name))
                print("screen at the failure: %s" % path)
            except Exception:
                pass
        program_log = os.path.join(work, "programma.log")
        if os.path.isfile(program_log):
            text = open(program_log, errors="replace").read().strip()
            if text:
                print("program output:\n" + text[-4000:])
        return 1
    finally:
        signal.alarm(0)
        procs.stop_all()
        if args.keep:
            print("program folder kept in %s" % work)
        else:
            shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build directory to install from")
    parser.add_argument("--cmake", default="cmake", help="the cmake executable")
    parser.add_argument("--screenshots", help="where the screenshots go (default <build>/e2e-screenshots)")
    parser.add_argument("--keep", action="store_true", help="keep the temporary program folder")
    return run(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
