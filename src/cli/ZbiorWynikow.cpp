#include "cli/ZbiorWynikow.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr quint32 BITY_WARIANTU = 27;
constexpr quint32 MASKA_WARIANTU = (1u << BITY_WARIANTU) - 1;
constexpr quint32 STAN_WARTOSC = 1u << 27, STAN_POMINIETY = 1u << 28, STAN_NIEPOPRAWNY = 1u << 29,
                  STAN_OBLICZANY = 1u << 30, STAN_OK = 1u << 31;
// Verdicts are a handful of texts; a folder of endlessly different ones
// keeps only their first word beyond this many.
constexpr int NAJWIECEJ_WERDYKTOW = 4096;
} // namespace

QString TZbiorWynikow::Sciezka(quint32 Plik) const
{
    const QString reszta = QFile::decodeName(FPliki.constData() + Plik);
    return reszta.startsWith(QLatin1Char('/')) || FFolder.isEmpty() ? reszta : FFolder + reszta;
}

bool TZbiorWynikow::Wczesniej(const QDateTime &Czas, quint32 Plik, const QDateTime &Czas2, quint32 Plik2) const
{
    if (Czas != Czas2)
        return Czas < Czas2;
    return std::strcmp(FPliki.constData() + Plik, FPliki.constData() + Plik2) != 0 && Sciezka(Plik) < Sciezka(Plik2);
}

void TZbiorWynikow::Dodaj(const TWynikCzesci &W)
{
    TRekord r;
    r.Czas = W.Czas;
    // The folder once; each file by what follows it.
    if (FRekordy.empty())
        FFolder = W.Plik.left(W.Plik.lastIndexOf(QLatin1Char('/')) + 1);
    r.Plik = quint32(FPliki.size());
    FPliki += QFile::encodeName(!FFolder.isEmpty() && W.Plik.startsWith(FFolder) && !W.Plik.mid(FFolder.size()).startsWith(QLatin1Char('/'))
                                    ? W.Plik.mid(FFolder.size())
                                    : W.Plik);
    FPliki += '\0';
    QString werdykt = W.Werdykt;
    if (FWerdykty.size() >= NAJWIECEJ_WERDYKTOW && !FGdzieWerdykt.contains(werdykt))
        werdykt = werdykt.section(QLatin1Char(' '), 0, 0).left(16);
    auto w = FGdzieWerdykt.constFind(werdykt);
    if (w == FGdzieWerdykt.constEnd()) {
        w = FGdzieWerdykt.insert(werdykt, quint32(FWerdykty.size()));
        FWerdykty.append(werdykt);
    }
    r.Werdykt = *w;
    r.NajwyzszyNr = W.Wiersze.isEmpty() ? 0 : W.Wiersze.last().Nr;
    if (!W.Identyfikacja.Pusta()) {
        QString klucz;
        for (const QString &p : W.Identyfikacja.Pola)
            klucz += p + QChar(0x1F);
        auto id = FGdzieIdentyfikacja.constFind(klucz);
        if (id == FGdzieIdentyfikacja.constEnd()) {
            id = FGdzieIdentyfikacja.insert(klucz, quint32(FIdentyfikacje.size()));
            FIdentyfikacje.append(W.Identyfikacja);
        }
        r.Identyfikacja = *id;
    }
    const quint32 indeks = quint32(FRekordy.size());
    FRekordy.push_back(r);

    if (!FJestNajnowszy || Wczesniej(FNajnowszy.Czas, FNajnowszyPlik, r.Czas, r.Plik)) {
        FNajnowszy = TWynikCzesci();
        FNajnowszy.Plik = W.Plik;
        FNajnowszy.Czas = W.Czas;
        FNajnowszy.Werdykt = W.Werdykt;
        FNajnowszy.Detal = W.Detal;
        FNajnowszy.Nazwa = W.Nazwa;
        FNajnowszy.Rysunek = W.Rysunek;
        FNajnowszyPlik = r.Plik;
        FJestNajnowszy = true;
    }
    if (!W.Detal.isEmpty() && (!FJestDetal || Wczesniej(FDetalCzas, FDetalPlik, r.Czas, r.Plik))) {
        FDetal = W.Detal;
        FDetalCzas = r.Czas;
        FDetalPlik = r.Plik;
        FJestDetal = true;
    }

    for (const TWierszWyniku &x : W.Wiersze) {
        auto k = FGdzieKolumna.constFind(x.Nr);
        if (k == FGdzieKolumna.constEnd()) {
            k = FGdzieKolumna.insert(x.Nr, int(FKolumny.size()));
            FKolumny.emplace_back();
            FKolumny.back().Nr = x.Nr;
        }
        TKolumna &kol = FKolumny[size_t(*k)];
        QByteArray klucz(reinterpret_cast<const char *>(&x.Nominal), sizeof(double));
        klucz.append(reinterpret_cast<const char *>(&x.TolMinus), sizeof(double));
        klucz.append(reinterpret_cast<const char *>(&x.TolPlus), sizeof(double));
        klucz.append(reinterpret_cast<const char *>(x.Opis.constData()), x.Opis.size() * 2);
        klucz.append("\0\0", 2); // description and gauge apart
        klucz.append(reinterpret_cast<const char *>(x.Przyrzad.constData()), x.Przyrzad.size() * 2);
        auto v = kol.Gdzie.constFind(klucz);
        if (v == kol.Gdzie.constEnd()) {
            const quint32 nowy = std::min<quint32>(quint32(kol.Warianty.size()), MASKA_WARIANTU);
            if (nowy == quint32(kol.Warianty.size()))
                kol.Warianty.append({x.Nominal, x.TolMinus, x.TolPlus, x.Opis, x.Przyrzad});
            v = kol.Gdzie.insert(klucz, nowy);
        }
        quint32 stan = *v;
        if (x.MaWartosc)
            stan |= STAN_WARTOSC;
        if (x.Pominiety)
            stan |= STAN_POMINIETY;
        if (WierszNiepoprawny(x))
            stan |= STAN_NIEPOPRAWNY;
        if (x.Obliczany)
            stan |= STAN_OBLICZANY;
        if (x.OK)
            stan |= STAN_OK;
        kol.Komorki.push_back({x.Wartosc, indeks, stan});
    }
}

void TZbiorWynikow::Zakoncz(TWynikiCzesci &W)
{
    const size_t n = FRekordy.size();
    std::vector<quint32> kolejnosc(n);
    for (size_t i = 0; i < n; ++i)
        kolejnosc[i] = quint32(i);
    std::sort(kolejnosc.begin(), kolejnosc.end(), [&](quint32 a, quint32 b) {
        return Wczesniej(FRekordy[a].Czas, FRekordy[a].Plik, FRekordy[b].Czas, FRekordy[b].Plik);
    });
    std::vector<TSkrotWyniku> skrot(n);
    for (size_t i = 0; i < n; ++i)
        skrot[i] = {FWerdykty[int(FRekordy[kolejnosc[i]].Werdykt)], FRekordy[kolejnosc[i]].NajwyzszyNr};
    const std::vector<bool> urwane = UrwaneWsrod(skrot);
    skrot = {};
    constexpr quint32 USUNIETY = 0xFFFFFFFFu;
    std::vector<quint32> miejsce(n, USUNIETY);
    std::vector<TRekord> rekordy;
    rekordy.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const TRekord &r = FRekordy[kolejnosc[i]];
        if (urwane[i]) {
            W.Nieczytelne.append(Sciezka(r.Plik));
            W.Urwane.append(Sciezka(r.Plik));
            continue;
        }
        miejsce[kolejnosc[i]] = quint32(rekordy.size());
        rekordy.push_back(r);
    }
    FRekordy = std::move(rekordy);
    kolejnosc = {};

    std::sort(FKolumny.begin(), FKolumny.end(), [](const TKolumna &a, const TKolumna &b) { return a.Nr < b.Nr; });
    FGdzieKolumna.clear();
    std::vector<std::pair<quint32, int>> niepoprawne;
    for (size_t k = 0; k < FKolumny.size(); ++k) {
        TKolumna &kol = FKolumny[k];
        FGdzieKolumna.insert(kol.Nr, int(k));
        kol.Gdzie = {};
        std::vector<TKomorka> &c = kol.Komorki;
        size_t j = 0;
        for (const TKomorka &x : c)
            if (miejsce[x.Wynik] != USUNIETY)
                c[j++] = {x.Wartosc, miejsce[x.Wynik], x.WariantIStan};
        c.resize(j);
        c.shrink_to_fit();
        std::sort(c.begin(), c.end(), [](const TKomorka &a, const TKomorka &b) { return a.Wynik < b.Wynik; });
        for (const TKomorka &x : c)
            if (x.WariantIStan & STAN_NIEPOPRAWNY)
                niepoprawne.push_back({x.Wynik, kol.Nr});
    }
    std::sort(niepoprawne.begin(), niepoprawne.end());
    for (const auto &[wynik, nr] : niepoprawne)
        W.Niepoprawne.append({Sciezka(FRekordy[wynik].Plik), nr});
}

TWierszWyniku TZbiorWynikow::Wiersz(const TKolumna &K, const TKomorka &C) const
{
    const TWariant &v = K.Warianty[int(C.WariantIStan & MASKA_WARIANTU)];
    TWierszWyniku r;
    r.Nr = K.Nr;
    r.Nominal = v.Nominal;
    r.TolMinus = v.TolMinus;
    r.TolPlus = v.TolPlus;
    r.Opis = v.Opis;
    r.Przyrzad = v.Przyrzad;
    r.Wartosc = C.Wartosc;
    r.MaWartosc = C.WariantIStan & STAN_WARTOSC;
    r.Pominiety = C.WariantIStan & STAN_POMINIETY;
    r.Niepoprawny = C.WariantIStan & STAN_NIEPOPRAWNY;
    r.Obliczany = C.WariantIStan & STAN_OBLICZANY;
    r.OK = C.WariantIStan & STAN_OK;
    return r;
}

void TZbiorWynikow::Przegladaj(const std::function<void(const TWynikCzesci &)> &F) const
{
    std::vector<size_t> kursor(FKolumny.size(), 0);
    TWynikCzesci w;
    for (size_t i = 0; i < FRekordy.size(); ++i) {
        w.Czas = FRekordy[i].Czas;
        w.Werdykt = FWerdykty[int(FRekordy[i].Werdykt)];
        w.Identyfikacja = FIdentyfikacje[int(FRekordy[i].Identyfikacja)];
        w.Wiersze.resize(0);
        for (size_t k = 0; k < FKolumny.size(); ++k) {
            const std::vector<TKomorka> &c = FKolumny[k].Komorki;
            if (kursor[k] < c.size() && c[kursor[k]].Wynik == i)
                w.Wiersze.append(Wiersz(FKolumny[k], c[kursor[k]++]));
        }
        F(w);
    }
}

QVector<int> TZbiorWynikow::Numery() const
{
    QVector<int> n;
    for (const TKolumna &k : FKolumny)
        n.append(k.Nr);
    return n;
}

void TZbiorWynikow::PrzegladajWymiar(int Nr, const std::function<void(const TWierszWyniku &, int)> &F) const
{
    const auto k = FGdzieKolumna.constFind(Nr);
    if (k == FGdzieKolumna.constEnd())
        return;
    const TKolumna &kol = FKolumny[size_t(*k)];
    for (const TKomorka &c : kol.Komorki)
        F(Wiersz(kol, c), int(c.Wynik));
}
