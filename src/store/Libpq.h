#pragma once
// libpq resolved at its first use, not linked: it and the security
// libraries it pulls in would otherwise load with every start of the
// program, while only reading from the results server needs it (the Qt
// driver loads the same library when it connects).
#include <libpq-fe.h>

struct TLibpq {
    decltype(&::PQexecParams) ExecParams = nullptr;
    decltype(&::PQresultStatus) ResultStatus = nullptr;
    decltype(&::PQresultErrorField) ResultErrorField = nullptr;
    decltype(&::PQresultErrorMessage) ResultErrorMessage = nullptr;
    decltype(&::PQerrorMessage) ErrorMessage = nullptr;
    decltype(&::PQnfields) Nfields = nullptr;
    decltype(&::PQntuples) Ntuples = nullptr;
    decltype(&::PQgetvalue) Getvalue = nullptr;
    decltype(&::PQgetlength) Getlength = nullptr;
    decltype(&::PQparameterStatus) ParameterStatus = nullptr;
    decltype(&::PQclear) Clear = nullptr;
    decltype(&::PQgetCancel) GetCancel = nullptr;
    decltype(&::PQcancel) Cancel = nullptr;
    decltype(&::PQfreeCancel) FreeCancel = nullptr;
};

// The library's functions, or nullptr when it or one of them is missing.
// Safe from any thread.
const TLibpq *Libpq();
