#pragma once
// A test's library on a share: the seam below the file system
// (SystemUdzialu.h) or a real FUSE one (UdzialFuse.h), slowed, taken away
// and brought back through the same calls.
#include "common/SrodowiskoTestowe.h"
#include "common/SystemUdzialu.h"
#include "common/UdzialFuse.h"

#include <memory>

class TUdzialTestu {
public:
    std::unique_ptr<TSystemUdzialu> Seam;
    std::unique_ptr<TUdzialFuse> Fuse;

    // The library of `s` on a share of this kind; false: FUSE cannot be had
    // here (Fuse->Powod() says why).
    bool ZrobUdzial(bool fuse, const TSrodowiskoTestowe &s)
    {
        if (!fuse) {
            Seam = std::make_unique<TSystemUdzialu>(s.Biblioteka());
            return true;
        }
        Fuse = std::make_unique<TUdzialFuse>(s.Program() + "serwer/", s.Biblioteka());
        return Fuse->Dziala();
    }
    bool Spowolnij(int Wywolanie, int Synchronizacja)
    {
        if (Seam)
            Seam->Spowolnij(Wywolanie, Synchronizacja);
        return !Fuse || Fuse->Spowolnij(Wywolanie, Synchronizacja);
    }
    bool Odlacz(int Ms)
    {
        if (Seam)
            Seam->Odlacz(Ms);
        return !Fuse || Fuse->Odlacz(Ms);
    }
    bool Przywroc()
    {
        if (Seam)
            Seam->Przywroc();
        return !Fuse || Fuse->Przywroc();
    }
};
