#include "store/Libpq.h"

#include <QLibrary>

namespace {
TLibpq Wczytaj()
{
    TLibpq l;
    // Never unloaded: the driver holds it too.
    QLibrary biblioteka(QStringLiteral("pq"), 5);
    if (!biblioteka.load())
        return l;
    auto funkcja = [&biblioteka](auto &Cel, const char *Nazwa) {
        Cel = reinterpret_cast<std::remove_reference_t<decltype(Cel)>>(biblioteka.resolve(Nazwa));
    };
    funkcja(l.ExecParams, "PQexecParams");
    funkcja(l.ResultStatus, "PQresultStatus");
    funkcja(l.ResultErrorField, "PQresultErrorField");
    funkcja(l.ResultErrorMessage, "PQresultErrorMessage");
    funkcja(l.ErrorMessage, "PQerrorMessage");
    funkcja(l.Nfields, "PQnfields");
    funkcja(l.Ntuples, "PQntuples");
    funkcja(l.Getvalue, "PQgetvalue");
    funkcja(l.Getlength, "PQgetlength");
    funkcja(l.ParameterStatus, "PQparameterStatus");
    funkcja(l.Clear, "PQclear");
    funkcja(l.GetCancel, "PQgetCancel");
    funkcja(l.Cancel, "PQcancel");
    funkcja(l.FreeCancel, "PQfreeCancel");
    return l;
}

bool Pelna(const TLibpq &l)
{
    return l.ExecParams && l.ResultStatus && l.ResultErrorField && l.ResultErrorMessage && l.ErrorMessage
           && l.Nfields && l.Ntuples && l.Getvalue && l.Getlength && l.ParameterStatus && l.Clear
           && l.GetCancel && l.Cancel && l.FreeCancel;
}
} // namespace

const TLibpq *Libpq()
{
    static const TLibpq l = Wczytaj();
    static const bool pelna = Pelna(l);
    return pelna ? &l : nullptr;
}
