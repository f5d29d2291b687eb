// The dBase viewers: the current source table (DTADBASEQUELL) and target
// table (DTADBASEZIEL) of a file transformation as a read-only grid with one
// column per field. Each refresh copies the first 500 records into a
// temporary table in a private temporary folder of the viewer (never beside
// the shown file, where a user file of the copy's name would be lost) and
// shows that copy; the shown
// table is open only while it is copied, so a file run can go on using it.
// The copy is erased at the next refresh and when the viewer closes.
#pragma once

#include <memory>
#include <string>

#include "platform/guitypes.h"
#include "viewers/viewerbasis.h"

class DATALISTVIEW2;
class DBSERVER;

class DTADBASEQUELL : public DTAVIEWERBASIS {
public:
    // The most records shown.
    static constexpr long kMaxRecords = 500;

    // Registers under "DBASEQUELL", places the window from its profile,
    // builds the row and the first copy. Not shown yet.
    DTADBASEQUELL(WINDOW* oOwner, const std::string& cFileName);
    ~DTADBASEQUELL() override;

    void DESTROY() override;
    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    // A new temporary copy of the first 500 records, shown in the grid.
    void BUTAKTUAL() override;
    // Registration with the shell and the temporary name of the class.
    virtual void INITSELF();

    DATALISTVIEW2* grid() const { return _ODLVDBASE; }
    DBSERVER* server() const { return _OSERVER.get(); }
    const std::string& tempFile() const { return _CTEMPFILE; }
    const std::string& tempFolder() const { return _CTEMPFOLDER; }
    const std::string& tempName() const { return _CTEMPNAME; }

protected:
    // For a subclass: only the base window; the subclass runs INIT.
    struct Deferred {};
    DTADBASEQUELL(WINDOW* oOwner, Deferred);
    // The steps after the base constructor: INITSELF, file name, profile,
    // row controls, SPRACHE, TOOLTIPNEU, BUTAKTUAL.
    void INIT(const std::string& cFileName);

    DATALISTVIEW2* _ODLVDBASE = nullptr;
    std::unique_ptr<DBSERVER> _OSERVER;
    std::string _CTEMPNAME;
    std::string _CTEMPFILE;
    // The viewer's own temporary folder, made at the first refresh and
    // erased when the viewer closes.
    std::string _CTEMPFOLDER;

private:
    // Detaches and closes the bound copy.
    void releaseServer();
    // Erases the file of the last copy (never the shown table).
    void eraseCopy();
    // The work-area alias of this viewer's open copy.
    std::string serverAlias() const;
};

class DTADBASEZIEL : public DTADBASEQUELL {
public:
    // Registers under "DBASEZIEL"; section [DbaseZielViewer]; copy DVZIELTEMP.
    DTADBASEZIEL(WINDOW* oOwner, const std::string& cFileName);
    ~DTADBASEZIEL() override;

    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    void INITSELF() override;
};
