// diario_esempio <program folder>: writes a month of a diet diary, with its profile, and two more
// diaries, into a program folder. The sheets go through the program's own record codec and
// archive functions, so they are exactly what the editor would have saved.
#include "data/Archivio.h"
#include "data/CopieSicurezza.h"
#include "data/Impostazioni.h"
#include "data/Profilo.h"
#include "data/Scheda.h"
#include "data/Valori.h"
#include "platform/Failure.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <array>
#include <cmath>

namespace {

// One day's five meals, each a description with its kilocalories.
struct Pasti
{
    const char* colazione;
    int colKcal;
    const char* spuntino;
    int spuKcal;
    const char* pranzo;
    int praKcal;
    const char* merenda;
    int merKcal;
    const char* cena;
    int cenKcal;
};

// A week of meals, repeated: the diary of a mediterranean diet.
const std::array<Pasti, 7> kSettimana { {
    { "Latte parzialmente scremato, due fette biscottate", 220, "Una mela", 80,
        "Pasta al pomodoro, insalata mista e un frutto", 520, "Yogurt magro", 110,
        "Merluzzo al forno con verdure grigliate", 390 },
    { "Caffè, yogurt greco e muesli", 250, "Una pera", 85, "Riso integrale con zucchine e gamberi", 540, "Tre noci", 90,
        "Minestrone di verdure e pane integrale", 360 },
    { "Tè verde, pane integrale e marmellata", 230, "Una banana", 105, "Insalata di farro e ceci", 510, "Yogurt magro",
        110, "Petto di pollo ai ferri e spinaci", 380 },
    { "Latte e fiocchi d'avena", 240, "Un'arancia", 70, "Pasta e fagioli", 560, "Una mela", 80,
        "Frittata di verdure e insalata", 400 },
    { "Caffè e due fette biscottate con miele", 200, "Yogurt magro", 110, "Orata al cartoccio con patate lesse", 530,
        "Tre noci", 90, "Zuppa di lenticchie", 370 },
    { "Spremuta d'arancia e pane tostato", 210, "Una pera", 85, "Pizza margherita (metà)", 600, "Un frutto di stagione",
        70, "Insalata mista con tonno", 330 },
    { "Cappuccino e una brioche integrale", 290, "Una mela", 80, "Lasagne di verdure", 620, "Yogurt magro", 110,
        "Bresaola, rucola e grana", 320 },
} };

// One activity per weekday, matched to kSettimana by the same giorno % 7 index.
const std::array<const char*, 7> kAttivita {
    "Camminata veloce, 40 minuti",
    "Nuoto, 30 minuti",
    "Riposo",
    "Bicicletta, 45 minuti",
    "Camminata veloce, 40 minuti",
    "Ginnastica dolce, 30 minuti",
    "Passeggiata in montagna, 2 ore",
};

QString testo(const char* latin)
{
    // The sources are decoded as UTF-8, so accented letters such as the one in "Caffè" survive.
    return QString::fromUtf8(latin);
}

// Weight goes down about a kilo a week, with the ups and downs of real days.
double pesoDelGiorno(int giorno)
{
    // The trend starts at 68.4 and drops 0.15 a day, about 1.05 a week. The waves stay within
    // ±0.55. On day 0 the trend is 68.4 and the waves add sin 0 = 0 plus 0.2·cos 0 = 0.2, giving
    // 68.6 before rounding to two places.
    const double tendenza = 68.4 - 0.15 * giorno;
    const double oscillazione = 0.35 * std::sin(giorno * 1.7) + 0.2 * std::cos(giorno * 0.9);
    return Arrotonda(tendenza + oscillazione, 2);
}

TScheda scheda(const Profilo& p, const QDate& data, int giorno)
{
    TScheda s;
    s[Paziente] = p.nome;
    s[Sesso] = p.sesso;
    s[DataNasc] = p.dataNasc;
    s[Statura] = p.statura;
    s[Recapito] = p.recapito;
    s[Obiettivo] = p.pesoObiettivo;
    s[Peso] = NormalizzaPeso(TestoNumero(pesoDelGiorno(giorno)), QStringLiteral("0,00"));
    s[Data] = impostazioni::testoData(data);
    // The difference is computed from the Peso text just written, so it must come after that field
    // is set.
    s[Differenza] = CalcolaDiff(s[Peso], s[Obiettivo]).differenza;

    // The week repeats: day 7 gets the same meals and activity as day 0.
    const Pasti& m = kSettimana[size_t(giorno % 7)];
    s[Colazione_G1] = testo(m.colazione);
    s[Spuntino_G1] = testo(m.spuntino);
    s[Pranzo_G1] = testo(m.pranzo);
    s[Merenda_G1] = testo(m.merenda);
    s[Cena_G1] = testo(m.cena);
    const std::array<int, 5> kcal { m.colKcal, m.spuKcal, m.praKcal, m.merKcal, m.cenKcal };
    const std::array<int, 5> campiKcal { ColKcal_G1, SpuKcal_G1, PraKcal_G1, MerKcal_G1, CenKcal_G1 };
    const std::array<int, 5> proteine { ColProteine_G1, SpuProteine_G1, PraProteine_G1, MerProteine_G1,
        CenProteine_G1 };
    const std::array<int, 5> grassi { ColGrassi_G1, SpuGrassi_G1, PraGrassi_G1, MerGrassi_G1, CenGrassi_G1 };
    const std::array<int, 5> carbo { ColCarbo_G1, SpuCarbo_G1, PraCarbo_G1, MerCarbo_G1, CenCarbo_G1 };
    // The kcal texts are kept so the total is summed from exactly the strings written into the
    // fields.
    std::array<QString, 5> testiKcal;
    for (size_t i = 0; i < 5; ++i) {
        testiKcal[i] = QString::number(kcal[i]);
        s[campiKcal[i]] = testiKcal[i];
        // Roughly 20% of the energy from proteins, 30% from fats, 50% from carbohydrates.
        s[proteine[i]] = QString::number(qRound(kcal[i] * 0.20 / 4));
        s[grassi[i]] = QString::number(qRound(kcal[i] * 0.30 / 9));
        s[carbo[i]] = QString::number(qRound(kcal[i] * 0.50 / 4));
    }
    s[TotKcal_G1] = CalcolaTotKcal(testiKcal).totale;
    s[Attivita] = testo(kAttivita[size_t(giorno % 7)]);
    // Integer division gives 84 for days 0 to 7, 83 for days 8 to 15, and so on.
    s[Girovita] = QString::number(84 - giorno / 8);
    // Day 0 gets the starting note and days 6, 13, 20 and 27 the weekly check; every other day
    // keeps an empty note.
    if (giorno == 0)
        s[Note] = QStringLiteral("Inizio della dieta prescritta dalla dottoressa");
    else if (giorno % 7 == 6)
        s[Note] = QStringLiteral("Controllo settimanale: bene!");
    return s;
}

// Any existing .dia is removed, so the archive holds only the new records. The profile goes to the
// .ini beside it, and each day's record is appended in date order.
void scriviDiario(const QString& cartella, const QString& nome, const Profilo& p, const QDate& inizio, int giorni)
{
    const QString base = QDir(cartella).filePath(nome);
    const QString file = base + QStringLiteral(".dia");
    QFile::remove(file);
    ScriviProfilo(base + QStringLiteral(".ini"), p);
    auto f = ApriSchede(file);
    for (int g = 0; g < giorni; ++g) {
        // The last days' saves each began with the day's copy, as the editor makes it.
        if (g > 0 && g >= giorni - 10) {
            ChiudiSchede(*f);
            // The folder is passed as an absolute path ending in '/'.
            copie::CopiaDelGiorno(QDir(cartella).absolutePath() + QLatin1Char('/'), file, inizio.addDays(g));
            f = ApriSchede(file);
        }
        AccodaScheda(*f, CodificaScheda(scheda(p, inizio.addDays(g), g)));
    }
    ChiudiSchede(*f);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    // Exactly one argument is accepted; a wrong count exits with 2.
    if (argc != 2) {
        err << "usage: diario_esempio <program folder>\n";
        return 2;
    }
    impostazioni::Applica();
    // The folder path is decoded from the local 8-bit encoding of the command line.
    const QString cartella = QString::fromLocal8Bit(argv[1]);
    // A Failure thrown while writing any diary stops the run, is printed to stderr and exits with
    // 1; diaries already written stay. The third diary has 0 days, so it gets its profile and an
    // empty archive.
    try {
        scriviDiario(cartella, QStringLiteral("Dieta mediterranea - Anna Rossi"),
            { QStringLiteral("Rossi Anna"), QStringLiteral("F"), QStringLiteral("01/03/1975"), QStringLiteral("165"),
                QStringLiteral("333 1234567"), QStringLiteral("62,00") },
            QDate(2024, 3, 1), 30);
        scriviDiario(cartella, QStringLiteral("Dieta iperproteica - Luca Bianchi"),
            { QStringLiteral("Bianchi Luca"), QStringLiteral("M"), QStringLiteral("12/07/1982"), QStringLiteral("181"),
                QStringLiteral("347 7654321"), QStringLiteral("78,00") },
            QDate(2024, 3, 10), 8);
        scriviDiario(cartella, QStringLiteral("Zona - Giulia Verdi"),
            { QStringLiteral("Verdi Giulia"), QStringLiteral("F"), QStringLiteral("23/11/1990"), QStringLiteral("170"),
                QString(), QStringLiteral("58,00") },
            QDate(2024, 3, 20), 0);
    } catch (const pesalibro::Failure& f) {
        err << "diario_esempio: " << f.text() << '\n';
        return 1;
    }
    return 0;
}
