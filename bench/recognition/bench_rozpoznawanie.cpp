// Callout recognition scored on labelled drawings: runs
// `mervo-dane wymiary SHEET --json` (the real program beside this one) on
// every sheet of a set that scripts/rysunki-testowe made, matches its
// proposals to the labels and prints, per kind of source (text layer, text
// as outlines, scans), the share of callouts found, of those with the
// nominal and both limits right, of proposals that are false, and the time
// per sheet against the figures the feature must reach.
//   bench_rozpoznawanie [FOLDER] [--szczegoly]
// FOLDER defaults to rysunki-testowe beside this program. The CI smoke run
// (MERVO_BENCH_SMOKE=1) checks the generator and the scorer instead: a
// perfect answer scores 100 %, a damaged one exactly what it should.
#include "Etykiety.h"
#include "GeneratorRysunku.h"
#include "OcenaRozpoznania.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

// Folder is the subfolder of the set and Nazwa the heading printed. The figures are percentages:
// the first three are lower bounds, Falszywe is an upper one.
struct TZrodlo { const char *Folder, *Nazwa; double Znalezione, Nominaly, Granice, Falszywe; };
// Figures to reach; a negative one has no target for that source.
const TZrodlo ZRODLA[] = {
    {"tekst", "warstwa tekstu", 95, 98, 95, 5},
    {"krzywe", "tekst jako krzywe", 85, 95, -1, -1},
    {"skany", "skany 300 dpi", 85, 95, -1, -1},
};
// Seconds per sheet: A3 with a text layer; A3 and A1 read by OCR.
constexpr double CZAS_A3_TEKST = 1, CZAS_A3_OCR = 15, CZAS_A1_OCR = 40;

// Returns the exit code, so that a caller can report and leave in one statement.
int Blad(const QString &t)
{
    std::fprintf(stderr, "bench_rozpoznawanie: %s\n", qPrintable(t));
    return 1;
}

// Reads one label file. On failure `blad`, which must not be null, gets the path in front of the
// reason, as a run goes through many files.
bool Czytaj(const QString &sciezka, TEtykietyRysunku &e, QString *blad)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) {
        *blad = sciezka + QStringLiteral(": ") + f.errorString();
        return false;
    }
    if (!ZJson(f.readAll(), e, blad)) {
        *blad = sciezka + QStringLiteral(": ") + *blad;
        return false;
    }
    return true;
}

QString Znak(bool ok) { return ok ? QStringLiteral("tak") : QStringLiteral("NIE"); }

// --- one run of the program

struct TOdpowiedz {
    bool Nieznane = false; // the program has no such command (yet)
    QString Blad;          // empty: the answer is in Propozycje
    TEtykietyRysunku Propozycje;
    double Sekundy = 0;
};

// The program is looked for beside this one and not on the PATH, so the one scored comes from the
// same folder.
QString MervoDane()
{
#ifdef Q_OS_WIN
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mervo-dane.exe"));
#else
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mervo-dane"));
#endif
}

// Runs the program once on one sheet. The time covers starting the process as well as reading the
// sheet, and it is filled in even when the run fails.
TOdpowiedz Rozpoznaj(const QString &arkusz)
{
    TOdpowiedz o;
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(MervoDane(), {QStringLiteral("wymiary"), arkusz, QStringLiteral("--json")});
    // Ten minutes at most, in milliseconds. False also when the program could not be started; the
    // exit code means nothing then, and the message shows -1 in its place.
    const bool skonczyl = p.waitForFinished(600000);
    o.Sekundy = t.nsecsElapsed() / 1e9;
    const QByteArray wyjscie = p.readAllStandardOutput();
    const QString bledy = QString::fromUtf8(p.readAllStandardError()).trimmed();
    if (!skonczyl || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // The command is known to be missing only by this phrase in the program's error output, so
        // the two have to change together. Any other failure leaves Nieznane false and counts as
        // an error.
        o.Nieznane = bledy.contains(QStringLiteral("Nieznane polecenie"));
        o.Blad = QStringLiteral("%1: mervo-dane wymiary nie powiodło się (kod %2): %3")
                     .arg(arkusz).arg(skonczyl ? p.exitCode() : -1).arg(bledy);
        return o;
    }
    QString b;
    // An exit code of 0 is not enough: output that cannot be read as labels is an error of its
    // own, not an empty answer.
    if (!ZJson(wyjscie, o.Propozycje, &b))
        o.Blad = QStringLiteral("%1: odpowiedź nie jest obiektem JSON z \"callouts\": %2").arg(arkusz, b);
    return o;
}

const QString NIE_ZNA = QStringLiteral("nie zna polecenia „wymiary” — rozpoznawanie wymiarów nie jest jeszcze wbudowane");

// --- the smoke run

bool Sprawdz(bool warunek, const QString &co, int &bledy)
{
    // Counts failures in `bledy` and goes on, so that one smoke run reports all it finds.
    if (!warunek) {
        std::fprintf(stderr, "BŁĄD: %s\n", qPrintable(co));
        ++bledy;
    }
    // The condition is handed back so that a caller can skip the steps that depend on it.
    return warunek;
}

// Where the labels say: every callout has a word of its text within reach
// in the sheet's text layer (read by pdftotext, which splits turned text into
// pieces). Empty when it holds, "-" when pdftotext is not there.
QString TekstNaMiejscu(const QString &pdf, const TEtykietyRysunku &e)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // A missing, hanging or failing pdftotext all give "-", which the caller reports as not
    // checked and does not count as a failure.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("-");
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch strona =
        QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"")).match(xml);
    if (!strona.hasMatch())
        return QStringLiteral("no page in pdftotext's answer");
    // The page size is in the same units as the word boxes, so dividing by it gives fractions of
    // the sheet like those in the labels.
    const double sw = strona.captured(1).toDouble(), sh = strona.captured(2).toDouble();
    struct TSlowo { double X, Y; QString Tekst; };
    QVector<TSlowo> slowa;
    static const QRegularExpression slowo(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto i = slowo.globalMatch(xml); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        QString t = m.captured(5);
        // The ampersand is decoded last: done first, "&amp;lt;" would turn into "&lt;" and then
        // wrongly into "<".
        t.replace(QLatin1String("&apos;"), QLatin1String("'")).replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        // The middle of the word's box, with the text normalised as the scorer does it, so
        // spellings such as × and x compare equal.
        slowa.append({(m.captured(1).toDouble() + m.captured(3).toDouble()) / 2 / sw,
                      (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2 / sh, Znormalizuj(t)});
    }
    // The scorer's own reach: about 7.3 mm on an A4 sheet of 210 × 297 mm.
    const double zasieg = ZASIEG_DOPASOWANIA * std::hypot(e.SzerokoscMm, e.WysokoscMm);
    for (const TWymiarRysunku &w : e.Wymiary) {
        const QString t = Znormalizuj(w.Tekst);
        bool jest = false;
        // The label has to contain the word, not the other way round: "4× Ø6,6" may come as "4×"
        // and "Ø6,6", and either piece near the label will do. Empty words are left out because
        // every text contains them.
        for (const TSlowo &s : slowa)
            jest = jest || (!s.Tekst.isEmpty() && t.contains(s.Tekst)
                            && std::hypot((s.X - w.X) * e.SzerokoscMm, (s.Y - w.Y) * e.WysokoscMm) <= zasieg);
        // Stops at the first label without its text; an empty result means all of them passed.
        if (!jest)
            return QStringLiteral("\"%1\" is not printed at (%2, %3)").arg(w.Tekst).arg(w.X).arg(w.Y);
    }
    return QString();
}

// Tests the generator and the scorer on one sheet of each format. All checks go through Sprawdz,
// and the exit code is 1 if one of them failed.
int Dym()
{
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return Blad(QStringLiteral("no temporary folder"));
    int bledy = 0;
    // The kinds a label may have; a new kind from the generator fails the check below until it is
    // listed here.
    static const QStringList rodzaje{"linear", "diameter", "radius", "thread", "angle", "chamfer", "limits"};
    for (const QString &format : {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("A1")}) {
        const QString pdf = tmp.filePath(format + QStringLiteral(".pdf"));
        TEtykietyRysunku e, znowu;
        QString b;
        // Without a sheet the other checks have nothing to work on, so the next format follows.
        if (!Sprawdz(GenerujRysunek(format, 7, pdf, e, &b), format + QStringLiteral(": ") + b, bledy))
            continue;
        QFile f(pdf);
        // The first five bytes are enough to tell that a PDF was written; its contents are looked
        // at further down.
        Sprawdz(f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-", format + QStringLiteral(": no PDF written"), bledy);
        const int n = e.Wymiary.size();
        Sprawdz(n >= 20 && n <= 60, QStringLiteral("%1: %2 callouts, 20–60 expected").arg(format).arg(n), bledy);
        for (const TWymiarRysunku &w : e.Wymiary) {
            // Positions lie strictly inside the sheet, and limits come as a pair or not at all,
            // the lower not above the upper. The pair is tested first, so the upper limit is not
            // read when it is absent.
            Sprawdz(w.X > 0 && w.X < 1 && w.Y > 0 && w.Y < 1 && rodzaje.contains(w.Rodzaj) && !w.Tekst.isEmpty()
                        && (w.Dolna.has_value() == w.Gorna.has_value()) && (!w.Dolna || *w.Dolna <= *w.Gorna),
                    QStringLiteral("%1: a bad label \"%2\"").arg(format, w.Tekst), bledy);
        }
        // The same seed draws the same labels; the JSON keeps them.
        Sprawdz(GenerujRysunek(format, 7, tmp.filePath(QStringLiteral("znowu.pdf")), znowu, &b)
                    && DoJson(znowu) == DoJson(e),
                format + QStringLiteral(": not the same from the same seed"), bledy);
        // Labels are compared through their JSON, so writing, reading and writing again must give
        // the very same bytes.
        Sprawdz(ZJson(DoJson(e), znowu) && DoJson(znowu) == DoJson(e), format + QStringLiteral(": JSON round trip"), bledy);

        const QString miejsce = TekstNaMiejscu(pdf, e);
        if (miejsce == QLatin1String("-"))
            std::printf("%s: bez pdftotext położenia tekstu nie sprawdzone\n", qPrintable(format));
        else
            Sprawdz(miejsce.isEmpty(), format + QStringLiteral(": ") + miejsce, bledy);
        const TOcena sama = Ocen(e, e);
        Sprawdz(sama.Znalezione == n && sama.NominalDobry == n && sama.GraniceDobre == n && sama.Falszywe == 0,
                format + QStringLiteral(": the labels do not score 100 % against themselves"), bledy);
        // One callout left out, one a little off (still found), one far off
        // (missed, and a false proposal).
        TEtykietyRysunku p = e;
        // After the removal, index 0 is the second label and index 1 the third, so three different
        // labels are damaged.
        p.Wymiary.removeAt(0);
        // Half a percent of the width is 2.1 mm on A3 against a reach of 10.3 mm, so this one must
        // still be found.
        p.Wymiary[0].X += 0.005;
        // Sent to the far side of the sheet, at least 0.48 of the width away and so far beyond the
        // reach of 2 % of the diagonal.
        p.Wymiary[1].X = p.Wymiary[1].X > 0.5 ? 0.02 : 0.98;
        p.Wymiary[1].Y = 0.02;
        const TOcena o = Ocen(e, p);
        // With 20 callouts this means 18 found and 1 false among 19 proposals, or 90.0 % found and
        // 5.3 % false.
        Sprawdz(o.Znalezione == n - 2 && o.NominalDobry == n - 2 && o.GraniceDobre == n - 2 && o.Falszywe == 1
                    && o.Propozycji == n - 1,
                QStringLiteral("%1: damaged answer scored %2 found, %3 false of %4").arg(format).arg(o.Znalezione)
                    .arg(o.Falszywe).arg(o.Propozycji),
                bledy);
        std::printf("%s: %d wymiarów; sam ze sobą %.0f %% znalezionych; bez jednego i z jednym obok %.1f %% "
                    "znalezionych, %.1f %% fałszywych\n",
                    qPrintable(format), n, sama.ProcentZnalezionych(), o.ProcentZnalezionych(), o.ProcentFalszywych());
        // Once the program reads callouts, it must answer on this sheet;
        // how well is the full run's business.
        if (format != QLatin1String("A3"))
            continue;
        // This sheet has a text layer. A program without the command is only noted, while one that
        // has it and fails counts as an error.
        const TOdpowiedz r = Rozpoznaj(pdf);
        if (r.Nieznane)
            std::printf("mervo-dane %s: pominięte\n", qPrintable(NIE_ZNA));
        else if (Sprawdz(r.Blad.isEmpty(), r.Blad, bledy)) {
            // Printed for information; no score is required here.
            const TOcena z = Ocen(e, r.Propozycje);
            std::printf("mervo-dane wymiary na A3: %.1f %% znalezionych, %.1f %% fałszywych, %.2f s\n",
                        z.ProcentZnalezionych(), z.ProcentFalszywych(), r.Sekundy);
        }
    }
    return bledy == 0 ? 0 : 1;
}

// --- the real run

struct TCzas { double Suma = 0, Max = 0; int N = 0; };

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application, never a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts, for the generator
    // Any number but 0 selects the smoke run, which takes no notice of the arguments.
    if (qEnvironmentVariableIntValue("MERVO_BENCH_SMOKE"))
        return Dym();

    QStringList a = app.arguments().mid(1);
    // removeAll takes the option out wherever it stands, so the first argument left is the folder.
    const bool szczegoly = a.removeAll(QStringLiteral("--szczegoly")) > 0;
    const QString folder = a.isEmpty() ? QDir(app.applicationDirPath()).filePath(QStringLiteral("rysunki-testowe")) : a[0];
    if (!QFileInfo(folder).isDir())
        return Blad(QStringLiteral("nie ma zestawu rysunków %1 (zrób go: scripts/rysunki-testowe %1)").arg(folder));
    const QString mervoDane = MervoDane();
    // Checked before any sheet is read, so a missing program gives one clear message.
    if (!QFileInfo(mervoDane).isExecutable())
        return Blad(QStringLiteral("nie ma programu %1").arg(mervoDane));

    bool jakikolwiek = false;
    for (const TZrodlo &z : ZRODLA) {
        const QDir d(QDir(folder).filePath(QLatin1String(z.Folder)));
        // A source folder that does not exist gives an empty list and is passed over. Sorting by
        // name keeps the output in the same order from run to run.
        const QStringList arkusze = d.entryList({"*.pdf", "*.jpg", "*.png"}, QDir::Files, QDir::Name);
        if (arkusze.isEmpty())
            continue;
        jakikolwiek = true;
        // Counts are added, not percentages, so each callout weighs the same. Sheets with 10 of 10
        // and 20 of 40 found make 60 %, not 75 %.
        TOcena razem;
        // Times are kept per sheet format, as the time goals differ by format.
        QMap<QString, TCzas> czasy;
        int klasaDobra = 0;
        for (const QString &nazwa : arkusze) {
            const QString sciezka = d.filePath(nazwa);
            TEtykietyRysunku etykiety;
            QString b;
            // Every sheet needs its labels beside it under the same name: "a.b.pdf" goes with
            // "a.b.json". One that is missing or unreadable ends the run.
            if (!Czytaj(d.filePath(QFileInfo(nazwa).completeBaseName() + QStringLiteral(".json")), etykiety, &b))
                return Blad(b);
            const TOdpowiedz r = Rozpoznaj(sciezka);
            // Ends the whole run, because every further sheet would get the same answer.
            if (r.Nieznane)
                return Blad(mervoDane + QStringLiteral(" ") + NIE_ZNA + QStringLiteral(", nie ma czego ocenić"));
            // A sheet the program fails on also ends the run; left out of the sums, it would make
            // the percentages look better than they are.
            if (!r.Blad.isEmpty())
                return Blad(r.Blad);
            const TEtykietyRysunku &propozycje = r.Propozycje;
            const double s = r.Sekundy;
            // Positions are fractions of the sheet: the labels give its size.
            const TOcena o = Ocen(etykiety, propozycje);
            razem += o;
            // Adds 1 when the general tolerance class read equals the labelled one; two empty
            // classes are equal too.
            klasaDobra += propozycje.Ogolne == etykiety.Ogolne;
            // The format comes from the labels, not from the answer, and a sheet that names none
            // is filed under "?".
            TCzas &c = czasy[etykiety.Format.isEmpty() ? QStringLiteral("?") : etykiety.Format];
            c.Suma += s;
            c.Max = std::max(c.Max, s);
            ++c.N;
            std::printf("  %-7s %-14s %3d/%3d znalezionych, %2d fałszywych, %6.2f s%s\n", z.Folder, qPrintable(nazwa),
                        o.Znalezione, o.Etykiet, o.Falszywe, s,
                        propozycje.Ogolne == etykiety.Ogolne ? "" : "  (klasa ogólna inna)");
            if (szczegoly) {
                if (!o.Pominiete.isEmpty())
                    std::printf("      pominięte: %s\n", qPrintable(o.Pominiete.join(QStringLiteral(" | "))));
                if (!o.Bledne.isEmpty())
                    std::printf("      fałszywe:  %s\n", qPrintable(o.Bledne.join(QStringLiteral(" | "))));
                for (const QString &g : o.ZleGranice)
                    std::printf("      granice:   %s\n", qPrintable(g));
            }
        }
        std::printf("%s (%lld arkuszy, %d wymiarów, %d propozycji):\n", z.Nazwa, qlonglong(arkusze.size()), razem.Etykiet,
                    razem.Propozycji);
        // The goal is compared with the unrounded share, so 94.96 % is printed as 95.0 and still
        // gets "NIE" against 95.
        std::printf("  znalezione          %6.1f %%  (cel ≥ %.0f %%: %s)\n", razem.ProcentZnalezionych(), z.Znalezione,
                    qPrintable(Znak(razem.ProcentZnalezionych() >= z.Znalezione)));
        std::printf("  nominał dobry       %6.1f %%  (cel ≥ %.0f %%: %s)\n", razem.ProcentNominalow(), z.Nominaly,
                    qPrintable(Znak(razem.ProcentNominalow() >= z.Nominaly)));
        // Without a goal the figure is printed alone, with no verdict.
        if (z.Granice >= 0)
            std::printf("  obie granice dobre  %6.1f %%  (cel ≥ %.0f %%: %s)\n", razem.ProcentGranic(), z.Granice,
                        qPrintable(Znak(razem.ProcentGranic() >= z.Granice)));
        else
            std::printf("  obie granice dobre  %6.1f %%\n", razem.ProcentGranic());
        if (z.Falszywe >= 0)
            std::printf("  fałszywe propozycje %6.1f %%  (cel ≤ %.0f %%: %s)\n", razem.ProcentFalszywych(), z.Falszywe,
                        qPrintable(Znak(razem.ProcentFalszywych() <= z.Falszywe)));
        else
            std::printf("  fałszywe propozycje %6.1f %%\n", razem.ProcentFalszywych());
        // With nothing found the share is 100 %, as Procent has it for the other shares.
        std::printf("  rodzaj dobry        %6.1f %%\n", razem.Znalezione ? 100.0 * razem.RodzajDobry / razem.Znalezione : 100.0);
        std::printf("  klasa ogólna dobra  na %d z %lld arkuszy\n", klasaDobra, qlonglong(arkusze.size()));
        QStringList wgRodzaju;
        // Found out of labelled for each kind. value() gives 0 for a kind that was never found and
        // so has no entry in the second map.
        for (auto i = razem.EtykietRodzaju.cbegin(); i != razem.EtykietRodzaju.cend(); ++i)
            wgRodzaju << QStringLiteral("%1 %2/%3").arg(i.key()).arg(razem.ZnalezionychRodzaju.value(i.key())).arg(i.value());
        std::printf("  znalezione rodzaju  %s\n", qPrintable(wgRodzaju.join(QStringLiteral(", "))));
        // Every source but the text layer is held to the slower OCR goals.
        const bool ocr = QLatin1String(z.Folder) != QLatin1String("tekst");
        for (auto i = czasy.cbegin(); i != czasy.cend(); ++i) {
            // Stays negative where no goal is set: A4, "?" and A1 with a text layer.
            double cel = -1;
            if (i.key() == QLatin1String("A3"))
                cel = ocr ? CZAS_A3_OCR : CZAS_A3_TEKST;
            else if (i.key() == QLatin1String("A1") && ocr)
                cel = CZAS_A1_OCR;
            // An entry is made only when a sheet is counted into it, so N is at least 1 here.
            std::printf("  czas arkusza %-3s    średnio %6.2f s, najdłużej %6.2f s", qPrintable(i.key()),
                        i.value().Suma / i.value().N, i.value().Max);
            // The slowest sheet is judged, not the average: times of 10 s and 16 s average 13 s
            // but miss a goal of 15 s.
            if (cel > 0)
                std::printf("  (cel ≤ %.0f s: %s)", cel, qPrintable(Znak(i.value().Max <= cel)));
            std::printf("\n");
        }
    }
    // One missing source is accepted, but a set with none of the three is an error.
    if (!jakikolwiek)
        return Blad(QStringLiteral("w %1 nie ma arkuszy (tekst/, krzywe/, skany/)").arg(folder));
    // A finished run returns 0 even when goals are missed; the verdicts are only in the printed
    // text.
    return 0;
}
