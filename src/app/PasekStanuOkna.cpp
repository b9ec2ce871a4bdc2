/*
 * Routes the sources of status messages to the window's status line, where each signal ends as a
 * layer's message or as a segment. PodlaczPasekStanu takes the line from F.FStan, so that must be
 * created first. The line is the context object of the connections made here, so they end when it
 * is deleted.
 */
#include "app/PasekStanuOkna.h"

#include "app/Unit1.h"
#include "instruments/SuwmiarkaOkna.h"
#include "measuring/OdczytPozaPolem.h"
#include "project/ModelProjektu.h"
#include "stats/MonitorAlarmu.h"
#include "stats/StatystykaForm1.h"
#include "traceability/PrzyrzadyOkna.h"
#include "traceability/PrzyrzadyPomiaru.h"
#include "store/MagazynWynikow.h"
#include "store/PrzyrzadySerwera.h"
#include "ui/PasekStanu.h"

void PodlaczPasekStanu(TForm1 &F)
{
    TPasekStanu *p = F.FStan;
    QObject::connect(&OdczytPozaPolem(), &TOdczytPozaPolem::Zmieniony, p,
                     [p](const QString &Tekst) { p->UstawKomunikat(TWarstwaStanu::Odczyt, Tekst); });
    // The signal reports only later changes, so a message that already stands is copied once by
    // hand.
    p->UstawKomunikat(TWarstwaStanu::Odczyt, OdczytPozaPolem().Komunikat());
    if (TMonitorAlarmu *m = MonitorAlarmu(F))
        QObject::connect(m, &TMonitorAlarmu::KomunikatZmieniony, p, [p](const QString &Tekst) {
            p->UstawKomunikat(TWarstwaStanu::Alarm, Tekst, TRolaStanu::Ostrzezenie);
        });
    TSuwmiarkaOkna &s = SuwmiarkaOkna(F);
    QObject::connect(&s, &TSuwmiarkaOkna::StanZmieniony, p, [p](const QString &Port, bool Polaczona) {
        // The last argument is the flag the project and server segments fill from Blad, hence the
        // negation.
        p->UstawSegment(TSegmentStanu::Przyrzad, Port, !Polaczona);
    });
    QObject::connect(&s, &TSuwmiarkaOkna::KomunikatZmieniony, p,
                     [p](const QString &Tekst) { p->UstawKomunikat(TWarstwaStanu::Przyrzad, Tekst); });
    PodlaczKalibracje(*p);
    // Edits of the project waiting for its folder, and their arrival there.
    QObject::connect(&ModelProjektu(), &TModelProjektu::StanZapisuZmieniony, p,
                     [p](const QString &Tekst, bool Blad) { p->UstawSegment(TSegmentStanu::Projekt, Tekst, Blad); });
}

void PokazStatusSerwera(TForm1 &F)
{
    TMagazynWynikow *m = TMagazynWynikow::Instancja();
    if (!m)
        return;
    TPasekStanu *p = F.FStan;
    QObject::connect(m, &TMagazynWynikow::StatusSerwera, p,
                     [p](const QString &Tekst, bool Blad) { p->UstawSegment(TSegmentStanu::Serwer, Tekst, Blad); });
    // The office's copy of the gauge register follows every change of it.
    TPrzyrzadyStanowiska &r = PrzyrzadyStanowiska();
    QObject::connect(&r, &TPrzyrzadyStanowiska::Zmienione, p, [&r] { ZglosPrzyrzadyDoSerwera(r.Przyrzady()); });
    // A register already known sends no change signal for its present content, so it is reported
    // at once; an unknown one waits for the first change.
    if (r.Znany())
        ZglosPrzyrzadyDoSerwera(r.Przyrzady());
}
