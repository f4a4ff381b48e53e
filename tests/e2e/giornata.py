#!/usr/bin/env python3
"""A user's whole day with Pesalibro, driven from outside through the keyboard and the mouse.

The installed program runs on its own X server (Xvfb, no window manager) and is driven only with
xdotool, through the shared driver (driver.py): windows are found by their captions, controls are
clicked at the places the program reports for them, texts are typed, and every step waits until
what it did shows (a window, a field's text, a file complete). Afterwards the files the program
wrote are read back by the reader in this script, which knows the formats but shares no code with
the program.

    giornata.py --build <build dir> [--screenshots <dir>] [--keep]

Exit status 0 when the whole journey passed, 1 with the failed step named otherwise, 77 when a
tool the journey needs is missing.
"""

import argparse
import datetime
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import driver
from driver import Failed as JourneyFailed, check

SKIP = 77
JOURNEY_LIMIT = 300  # seconds for the whole journey, well below the CTest timeout
WAIT = driver.WAIT   # seconds for anything awaited

TOOLS = ("Xvfb", "xdotool", "import", "convert", "compare", "pdftotext", "pdfinfo")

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
    def __init__(self, ui, folder, home):
        self.ui = ui
        self.folder = folder
        self.home = home
        self.editor = None

    # Helpers that read like the user's actions.

    def answer_box(self, what, says, keys=("Return",), exclude=()):
        """Answers the message box that should say says with keys, once it is on screen."""
        box = self.ui.wait_window(BOX, "the message box " + what, exclude)
        text = box.controls.get("qt_msgbox_label", {}).get("testo") or ""
        print("         message box: %r" % text, flush=True)
        check(says in text, "the message box %s says %r, not %r" % (what, text, says))
        self.ui.shoot(re.sub(r"\W+", "-", what).strip("-"))
        self.ui.activate(box)
        self.ui.key(*keys)
        self.ui.wait_gone(box, "the message box %s to close" % what)
        return box

    def fill(self, values):
        for name, text in values.items():
            self.ui.fill(self.editor, name, text)

    def sheet_on_screen(self):
        """The editor's field texts and its position label, as the program holds them now."""
        w = self.ui.window_now(self.editor)
        return (w.controls.get("lblPosizione", {}).get("testo"),
                {n: t for n, t in w.texts().items() if n.startswith("txt")})

    # The steps, in the order of the day.

    def login(self):
        login = self.ui.wait_window(LOGIN, "the login window")
        self.ui.shoot("accesso")
        self.ui.activate(login)
        self.ui.type("sbagliata")
        self.ui.key("Return")
        self.answer_box("password errata", "password errata")
        check([w.id for w in self.ui.find(LOGIN)] == [login.id] and not self.ui.find(AVVIO),
              "a wrong password did not keep the user at the login window")
        self.ui.activate(login)
        self.ui.type("parcheggiatore")
        self.ui.key("Return")
        self.ui.wait_window(AVVIO, "the start screen after the right password")
        self.ui.wait_gone(login, "the login window to close")

    def create_diary(self):
        avvio = self.ui.wait_window(AVVIO, "the start screen")
        self.ui.shoot("avvio")
        self.ui.click(avvio, "btnCrea")
        crea = self.ui.wait_window(CREA, "the create-diary window")
        self.ui.activate(crea)
        self.ui.type(DIARIO_NOME)
        self.ui.wait_text(crea, "txtFile", DIARIO_NOME)
        self.ui.shoot("crea-diario")
        self.ui.click(crea, "btnApplica")
        self.answer_box("diario creato", "stato creato con successo")
        self.ui.wait_gone(crea, "the create-diary window to close")
        dia = os.path.join(self.folder, DIARIO_NOME + ".dia")
        check(os.path.isfile(dia) and os.path.getsize(dia) == 0, "the new diary file is not an empty file")

    def open_diary(self):
        avvio = self.ui.wait_window(AVVIO, "the start screen after creating the diary")
        self.ui.click(avvio, "btnApri")
        apri = self.ui.wait_window(APRI, "the open-diary window")
        self.ui.click(apri, "lstFiles", at=(120, 12))  # the first and only entry
        self.ui.wait_control(apri, "lstFiles", lambda c: c["riga"] == 0, "the diary to be chosen in the list")
        self.ui.shoot("apri-diario")
        self.ui.click(apri, "btnApri")
        self.editor = self.ui.wait_window(DIARIO, "the diary editor")
        self.ui.wait_gone(apri, "the open-diary window to close")
        self.ui.shoot("editor-nuova-scheda")

    def first_sheet(self):
        self.fill(PERSONA)
        self.fill(SCHEDA_1)
        self.ui.shoot("scheda-1-compilata")

    def save(self, what, says="stata inserita in archivio"):
        self.ui.click(self.editor, "cmdSalva")
        self.answer_box(what, says)

    def second_sheet(self):
        before = self.sheet_on_screen()
        self.ui.click(self.editor, "cmdNuovo")
        self.ui.wait(lambda: self.sheet_on_screen() != before, "a new sheet after Nuovo")
        self.ui.shoot("nuova-scheda")
        self.fill(SCHEDA_2)
        self.ui.shoot("scheda-2-compilata")

    def grab_sheet(self, name):
        """The field area as the screen shows it now."""
        path = os.path.join(self.ui.shots_dir, "tmp-%s-campi.png" % name)
        return self.ui.grab_to(path, self.ui.window_now(self.editor).control("shpSfondo01")["rettangolo"])

    def navigate(self):
        # Sheet 2 is on screen after its save. Every move below changes the sheet shown, so each
        # waits until the position shown has changed: First, Next, First again, Last. What the
        # fields hold is compared, and what the screen shows of them.
        held = {"salvata": self.sheet_on_screen()}
        shots = {"salvata": self.grab_sheet("salvata")}
        before = "salvata"
        for name, command in (("primo", "cmdPrimo"), ("avanti", "cmdAvanti"), ("primo-ancora", "cmdPrimo"),
                              ("ultimo", "cmdUltimo")):
            self.ui.click(self.editor, command)
            previous = held[before][0]
            self.ui.wait(lambda: self.sheet_on_screen()[0] != previous,
                         "the position shown to change after %s" % name)
            check(not self.ui.find(BOX), "a message box appeared on %s" % name)
            held[name] = self.sheet_on_screen()
            shots[name] = self.grab_sheet(name)
            self.ui.shoot("naviga-" + name)
            before = name
        check(held["primo"] != held["ultimo"], "the first and the last sheet hold the same fields")
        check(held["avanti"] == held["ultimo"], "Next from the first of two sheets does not show what Last shows")
        check(held["primo"] == held["primo-ancora"], "First does not show the same sheet twice")
        check(driver.differing_pixels(shots["primo"], shots["ultimo"]) > 30,
              "the first and the last sheet show the same fields")
        check(driver.differing_pixels(shots["avanti"], shots["ultimo"]) < 30,
              "Next from the first of two sheets does not show what Last shows")
        check(driver.differing_pixels(shots["primo"], shots["primo-ancora"]) < 30,
              "First does not show the same sheet twice")
        for p in shots.values():
            os.remove(p)

    def find_and_recall(self):
        self.ui.click(self.editor, "cmdTrova")
        trova = self.ui.wait_window(TROVA, "the record list")
        self.ui.shoot("trova")
        self.ui.fill(trova, "txtTrova", "peso")
        self.ui.click(trova, "btnTrova")
        # Row 1 is sheet 1: the search selects it, the double click recalls it.
        self.ui.wait_control(trova, "lstRecords", lambda c: c["riga"] == 0, "the search to select sheet 1")
        self.ui.shoot("trova-peso")
        self.ui.click(trova, "lstRecords", repeat=2, at=(200, 10))
        self.ui.wait_gone(trova, "the record list to close after the double click")
        self.ui.wait_text(self.editor, "txtNote", SCHEDA_1["txtNote"], "sheet 1 recalled into the editor")
        self.ui.shoot("scheda-1-richiamata")
        # Saving the recalled sheet must overwrite record 1, not add a third one.
        self.fill({"txtNote": NOTA_RICHIAMATA})
        self.save("modifiche salvate", "sono state salvate in archivio")

    def bmi(self):
        self.ui.click(self.editor, "cmdIMC")
        imc = self.ui.wait_window(IMC, "the body-mass-index window")
        self.ui.click(imc, "btnUomo")
        self.ui.wait_control(imc, "txtImc", lambda c: c["testo"], "the index to be computed")
        self.ui.shoot("imc")
        self.ui.click(imc, "btnChiudi")
        self.ui.wait_gone(imc, "the body-mass-index window to close")

    def export(self):
        self.ui.click(self.editor, "cmdExcel")
        excel = self.ui.wait_window(EXCEL, "the export window")
        self.ui.shoot("esporta")
        self.ui.click(excel, "cmdEsporta")
        first = self.answer_box("esportare adesso (Si)", "Si vuole esportare i dati adesso?", ("Return",))
        self.answer_box("aprire il file di Excel (No)", "Si vuole aprire il file di Excel?", ("Escape",),
                        exclude=(first.id,))
        check(self.ui.window(excel.id) is not None, "the export window closed after the export")
        self.ui.click(excel, "cmdEsci")
        self.ui.wait_gone(excel, "the export window to close")

    def print_sheet(self):
        self.ui.click(self.editor, "cmdStampaScheda")
        win = self.ui.wait_window(STAMPA_SCHEDA, "the day-sheet print window")
        self.ui.shoot("stampa-scheda")
        self.ui.click(win, "btnStampa")
        dialog = self.ui.wait_window(DIALOGO_STAMPA, "the print dialog")
        self.ui.shoot("dialogo-stampa")
        # With no printer installed the dialog is set to a PDF file in the home folder.
        self.ui.activate(dialog)
        self.ui.key("Return")
        self.ui.wait_gone(dialog, "the print dialog to close")
        self.ui.wait_gone(win, "the day-sheet print window to close")
        self.ui.wait(lambda: [f for f in os.listdir(self.home) if f.lower().endswith(".pdf")],
                     "a PDF file in the home folder")
        pdf = [os.path.join(self.home, f) for f in os.listdir(self.home) if f.lower().endswith(".pdf")][0]
        driver.wait_for_file(pdf, lambda data: data.rstrip().endswith(b"%%EOF"), "the printed PDF to be complete")

    def close_editor(self):
        self.ui.click(self.editor, "cmdEsci")
        avvio = self.ui.wait_window(AVVIO, "the start screen after closing the editor")
        self.ui.wait_gone(self.editor, "the diary editor to close")
        self.ui.shoot("avvio-dopo-editor")
        return avvio

    def quit(self, avvio):
        self.ui.click(avvio, "imgEsci")
        try:
            rc = self.ui.program.wait(timeout=WAIT)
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
    home = os.path.join(work, "home")  # the program's home folder, made when it starts
    procs = driver.Processes()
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
        exe = driver.install(args.cmake, args.build, folder)
        check(os.path.isfile(os.path.join(folder, "dcloq384.itv")), "no password store in the installed folder")

        step_name = "start Xvfb"
        display = driver.start_xvfb(procs, "1280x1024")

        step_name = "start the program"
        log = open(os.path.join(work, "programma.log"), "w")
        # No print server: the print dialog always offers its PDF file.
        screen = driver.Driver.start(procs, exe, display, work, shots_dir, log,
                                     extra_env={"CUPS_SERVER": os.path.join(work, "nessun-cups.sock")})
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
    except (JourneyFailed, subprocess.TimeoutExpired, OSError, ValueError) as e:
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
