/*
 * Takes a reading through refusal checks, judging, formula recalculation and storing, and works on
 * one shared TDokument held by reference. Przyjmij returns early on a refusal, before any value is
 * recorded; otherwise it records the reading, calls Przelicz, emits Oceniony and then saves a
 * complete part. NowaCzesc resets the document for the next part, and PokazPrzyrzadPola announces
 * a gauge before its reading arrives.
 */
#include "measuring/SesjaPomiaru.h"

#include "measuring/Odczyt.h"
#include "measuring/Tolerancja.h"
#include "project/Dokument.h"
#include "project/Liczby.h"
#include "project/PlikIni.h"
#include "project/ModelProjektu.h"
#include "settings/Konfiguracja.h"
#include "traceability/IdentyfikacjaCzesci.h"

namespace {
TWynikOdczytu Odrzucony(int Nr, TPowodOdrzucenia powod, const QString &tekst = QString())
{
    TWynikOdczytu w;
    w.Nr = Nr;
    w.Powod = powod;
    w.Tekst = tekst;
    return w;
}
} // namespace

TWynikOdczytu TSesjaPomiaru::Przyjmij(int Nr, const QString &wartosc, TZrodloOdczytu zrodlo, IDialogi &dialogi,
                                      const TPokazStatusu &pokazStatus)
{
    TDokument &d = FD;
    if (zrodlo != TZrodloOdczytu::Klawiatura) {
        if (d.nazwa_rysunku.isEmpty())
            return Odrzucony(Nr, TPowodOdrzucenia::BrakProjektu, QStringLiteral("nie ma otwartego projektu"));
        if (d.edycja)
            return Odrzucony(Nr, TPowodOdrzucenia::TrybEdycji, QStringLiteral("tryb edycji"));
        // This must precede the Obliczany lookup, which uses Nr as an index. With Nr = 0 a port
        // reading is refused here with a text, while a typed one is refused further down without
        // any.
        if (Nr < 1 || Nr > MAX_WYMIAROW || Nr > d.pozycja_max)
            return Odrzucony(Nr, TPowodOdrzucenia::BrakPola,
                             QStringLiteral("żadne pole pomiarowe nie jest wybrane"));
        if (d.Obliczany[Nr])
            return Odrzucony(Nr, TPowodOdrzucenia::PoleWyliczane,
                             QStringLiteral("pole D") + QString::number(Nr)
                                 + QStringLiteral(" jest wyliczane ze wzoru"));
    }
    // Typed readings skipped the checks above, so the range is tested again for them before Nr is
    // used as an index.
    if (Nr < 1 || Nr > MAX_WYMIAROW)
        return Odrzucony(Nr, TPowodOdrzucenia::BrakPola);
    const bool obliczany = d.Obliczany[Nr];
    double liczba = 0;
    // For a computed dimension the text is never parsed: Enter there passes on to the
    // recalculation whatever the box holds.
    if (!obliczany && !ProbujTekstNaLiczbe(wartosc, liczba))
        return Odrzucony(Nr, TPowodOdrzucenia::NieLiczba);
    TWymiarZPliku wymiar;
    // Judged against nothing it would be a wrong verdict.
    if (!obliczany && !WymiarProjektu(d.FPlikIni, Nr, wymiar))
        return Odrzucony(Nr, TPowodOdrzucenia::BrakWymiaru, TekstOdczytuBezWymiaru(wartosc, Nr));
    // Required part data is asked for only while nothing has been measured, so a part already
    // begun is not stopped halfway.
    if (!obliczany && !CosZmierzono(d)) {
        const QVector<int> brak = BrakujaceDoPomiaru(ModelProjektu().Dla(d.FPlikIni));
        if (!brak.isEmpty())
            return Odrzucony(Nr, TPowodOdrzucenia::BrakDanychCzesci, TekstBrakujacych(brak));
    }

    // The gauge as the station's copy of the register has it: the share is
    // not asked at a reading.
    TOcenaPrzyrzadu przyrzad;
    // The skip test sees the value rounded to three places. A reading that will be skipped needs
    // no valid gauge, so it is neither refused nor marked for one.
    if (!obliczany && !OdczytPominiety(Zaokraglij(liczba, 3), PomijaniePomiarow)) {
        const TPlikIni &projekt = ModelProjektu().Dla(d.FPlikIni);
        przyrzad = PrzyrzadyStanowiska().Ocen(
            PrzyrzadOdczytu(PrzyrzadWymiaru(projekt, Nr), zrodlo == TZrodloOdczytu::Port, PrzyrzadPortu));
        if (przyrzad.Waga == TWagaPrzyrzadu::Niewazny && OdrzucajNiewazne(projekt)) {
            PrzyrzadyStanowiska().UstawKomunikat(przyrzad);
            TWynikOdczytu o = Odrzucony(Nr, TPowodOdrzucenia::PrzyrzadNiewazny, przyrzad.Tekst);
            // The refused result still carries the gauge, so the caller can tell which one was the
            // cause.
            o.Przyrzad = przyrzad;
            return o;
        }
    }

    TWynikOdczytu w;
    w.Nr = Nr;
    w.Przyrzad = przyrzad;
    w.Skutek = TSkutekOdczytu::Przeliczony;
    // Cleared before judging and read back only after Przelicz, so the flags cover this reading
    // and the formulas it changed. A refusal returns earlier and leaves the previous flags
    // standing.
    d.FBylNOK = false;
    d.FBylOK = false;
    if (!obliczany) {
        const bool pominiety =
            PrzyjmijOdczyt(d, Nr, liczba, wymiar.Tolerancja, PomijaniePomiarow, ZapisujPowtorzone);
        w.Skutek = pominiety ? TSkutekOdczytu::Pominiety : TSkutekOdczytu::Oceniony;
        w.Kolor = pominiety ? KOLOR_WYNIKU_POMINIETY : d.kolor;
        // The dimension may have no row in the result list; the bounds check keeps the index
        // valid. A valid gauge empties the remark, so repeating a reading with a good gauge lifts
        // the row's mark.
        const int wiersz = d.FWierszListy[Nr];
        if (wiersz >= 0 && wiersz < d.FWyniki.size()) {
            d.FWyniki[wiersz].Przyrzad = przyrzad.Id;
            d.FWyniki[wiersz].UwagaPrzyrzadu =
                przyrzad.Waga == TWagaPrzyrzadu::Niewazny ? przyrzad.Tekst : QString();
        }
        // A reading of this part taken with a gauge past its date stays
        // told until the part is done, whatever was read after it.
        TOcenaPrzyrzadu komunikat = przyrzad;
        // This reading's own invalid gauge takes precedence; otherwise the first marked row
        // supplies the message, and the weight it sets keeps later rows from replacing it.
        for (const TWynik &r : std::as_const(d.FWyniki))
            if (komunikat.Waga != TWagaPrzyrzadu::Niewazny && !r.UwagaPrzyrzadu.isEmpty())
                komunikat = {r.Przyrzad, TWagaPrzyrzadu::Niewazny, r.UwagaPrzyrzadu};
        PrzyrzadyStanowiska().UstawKomunikat(komunikat);
    }
    // Runs after the reading is recorded, since the formulas work on the document's values, and
    // before completeness is tested.
    w.Pola = Przelicz();
    w.BylOK = d.FBylOK;
    w.BylNOK = d.FBylNOK;
    w.Kompletny = PomiarKompletny(d);
    emit Oceniony(w);
    if (w.Kompletny)
        w.Zapis = ZapiszPomiar(d, dialogi, pokazStatus);
    // An incomplete part leaves Zapis at zpNic, so neither the project check nor the signal
    // follows; the same holds for any save outcome other than these two.
    if (w.Zapis == zpZapisany || w.Zapis == zpZaktualizowany) {
        // A stored part is a moment another station's edit of the project
        // shows here.
        ModelProjektu().SprawdzZmiane();
        emit CzescZapisana(d.FPlikPomiaru);
    }
    return w;
}

void TSesjaPomiaru::NowaCzesc()
{
    ZapomnijWierszeListy(FD);
    FD.WyczyscWartosci();
    FD.pozycja_pomiaru = 1;
    FD.FPlikPomiaru.clear();
    // An empty assessment replaces the gauge message, which would otherwise carry over from the
    // previous part.
    PrzyrzadyStanowiska().UstawKomunikat({});
    emit NowaCzescZaczeta();
}

void TSesjaPomiaru::PokazPrzyrzadPola(int Nr)
{
    const TDokument &d = FD;
    if (d.nazwa_rysunku.isEmpty() || d.edycja || Nr < 1 || Nr > MAX_WYMIAROW || d.Obliczany[Nr])
        return;
    // One marked row is enough to leave the current message alone when the operator moves to
    // another box.
    for (const TWynik &r : d.FWyniki)
        if (!r.UwagaPrzyrzadu.isEmpty())
            return;
    const TPlikIni &projekt = ModelProjektu().Dla(d.FPlikIni);
    PrzyrzadyStanowiska().UstawKomunikat(PrzyrzadyStanowiska().Ocen(
        PrzyrzadOdczytu(PrzyrzadWymiaru(projekt, Nr), !PortSuwmiarki.trimmed().isEmpty(), PrzyrzadPortu)));
}

TPolaWzorow TSesjaPomiaru::Przelicz()
{
    TPolaWzorow pola;
    // With no drawing open the result stays empty and the project model is not asked.
    if (!FD.nazwa_rysunku.isEmpty())
        ::PrzeliczWzory(FD, ModelProjektu().Dla(FD.FPlikIni), ZapisujPowtorzone, pola);
    return pola;
}

TSesjaPomiaru &SesjaPomiaru()
{
    // Created at the first call, and bound to the shared document for the rest of the program.
    static TSesjaPomiaru sesja(::Dokument());
    return sesja;
}

QString TekstPolaPoWpisaniu(const QString &tekst, const QString &wartosc)
{
    QString t = tekst;
    // A start of -1 means no selection. A filled box begins wholly selected, so if the filter
    // passes the characters unchanged, "12" followed by "3,4" becomes "3", "3," and then "3,4".
    int start = t.isEmpty() ? -1 : 0, dlugosc = int(t.size()), kursor = int(t.size());
    for (const QChar c : wartosc) {
        // Control characters such as a closing line feed are dropped before the filter and leave
        // the selection intact.
        if (c.unicode() < 32)
            continue;
        const QChar z = ZnakPolaPomiaru(t, start, dlugosc, kursor, c);
        if (z.isNull())
            continue;
        // As QLineEdit::insert: the selection goes, the character comes in
        // its place or at the caret.
        const int gdzie = start >= 0 && dlugosc > 0 ? start : kursor;
        if (start >= 0 && dlugosc > 0)
            t.remove(start, dlugosc);
        t.insert(gdzie, z);
        kursor = gdzie + 1;
        // Only the first accepted character replaces the old text; later ones go in at the caret.
        // If none is accepted, the text comes back unchanged.
        start = -1;
        dlugosc = 0;
    }
    return t;
}
