// DLGGPS: the GPS dialog. The one window through which the user works with a
// GPS receiver: it chooses and opens the serial port (or searches for the
// receiver), starts and stops measurements, shows the measured and the
// transformed values, writes the GPS record file, simulates a receiver, and
// opens the position plot and the raw data monitor. The receiver side
// (port, reception, parsing, measurement, record file, settings,
// simulation) lives in gps/; the dialog only drives it.
//
// Timers: 1 the trigger interval, 2 the simulation step (1250 ms), 3 the
// port rescan (6000 ms) while the port is closed. The serial watch thread
// posts WM_COMMNOTIFY to the dialog through a mailbox; everything else runs
// on the GUI thread.
//
// Texts: DLGGPS_CONTROL; DLGGPS_STRING 1 caption, 2-4 and 43 port states,
// 11-13 and 39 trigger states, 29-31 record file states, the rest messages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gps/measurement.h"
#include "gps/portcontrol.h"
#include "gps/reception.h"
#include "gps/recordfile.h"
#include "gps/serialmt.h"
#include "gps/settings.h"
#include "shell/tooldialog.h"

class DTAGPSPOS;
class DTAKOORDTRANS;

namespace platform {
class ThreadMailbox;
}

constexpr uint32_t WM_COMMNOTIFY = 0x0044;

class DLGGPS_VO : public TOOLDIALOG {
public:
    explicit DLGGPS_VO(WINDOW* oOwner);
    static const platform::DialogTemplate& dialogTemplate();
};

class DLGGPS : public DLGGPS_VO, public SettingsFileOwner {
public:
    explicit DLGGPS(WINDOW* oOwner = nullptr);
    ~DLGGPS() override;

    // ---- frame ----
    void SPRACHE() override;
    void FARBENNEU() override;
    void PROFILLADEN() override;
    void PROFILSICHERN() override;
    void BEENDEN() override;
    intptr_t DISPATCH(platform::EVENT& oEvent) override;
    void TIMERTICK(int id) override;
    void BUTTONCLICK(CONTROLEVENT& oEvent) override;
    void EDITCHANGE(CONTROLEVENT& oEvent) override;

    // ---- port ----
    void BUTOEFFNEN(bool lMessage = true);
    void BUTSCHLIESSEN();
    void BUTFINDEN();
    void CHECKPORTS();
    // ---- triggering ----
    void BUTTRIGGSTART();
    void BUTTRIGGSTOP();
    void BUTMESSEN();
    void CALCULATE();
    // ---- simulation ----
    void SIMULATE();
    void SIMULCHECK();
    // ---- settings ----
    void DATEN();
    void GRUNDEINSTELLUNG(const std::string& cSetting = {});
    void BUTSTANDARD();
    void PROKONFSICHERN(const std::string& cDescription) override;
    std::string PROKONFLADEN() override;
    // ---- record file ----
    void BUTDATEIWAEHL();
    void BUTDATEIOEFFNEN();
    void BUTDATEIEDIT();
    void BUTDATEISCHLIES();
    // ---- hand-over ----
    void BUTDATEITRANSF();
    void BUTWERTTRANSF();
    // ---- other windows ----
    void BUTDIAGRAMM();
    void BUTMONITOR();
    void BUTURHEBERHINWEIS();

    // What tests read.
    gps::SERIALMT& port() { return *_OSERIELL; }
    gps::NMEARECEPTION& reception() { return reception_; }
    bool simulating() const { return reception_.simulation(); }
    bool liveTransfer() const { return _LWERTTRANSFER; }
    bool recordOpen() const { return record_.isOpen(); }
    const std::string& recordFile() const { return _CGPSDATEI; }
    void setRecordFile(const std::string& name);
    std::uint32_t pointNumber() const { return calc_.pointNumber(); }
    int portStatus() const { return _NPORTSTATUS; }
    int triggerStatus() const { return static_cast<int>(reception_.status()); }
    int fileStatus() const { return _NDATEISTATUS; }
    bool searching() const { return _LPORTSUCHE; }
    std::string shown(const char* name) const;
    void setChecked(const char* name, bool on);

protected:
    const std::vector<CONTROL*>& colourGroup() const override { return _AZIELFELDER; }

private:
    SINGLELINEEDIT* edit(const char* name) const { return control<SINGLELINEEDIT>(name); }
    CHECKBOX* box(const char* name) const { return control<CHECKBOX>(name); }
    COMBOBOX* combo(const char* name) const { return control<COMBOBOX>(name); }
    void setText(const char* name, const std::string& text);
    bool isChecked(const char* name) const;
    gps::GpsBoxes boxes() const;
    void showStatusLines();
    void setTriggerStatus();
    void fillCombo(COMBOBOX* c, const std::vector<std::pair<std::string, USUAL>>& rows);
    void selectValue(COMBOBOX* c, int value);
    std::optional<int> comboValue(const char* name) const;
    void applySettings(const gps::GpsSettings& s);
    std::string currentSettings() const;
    gps::SearchHooks searchHooks();
    void portOpened();
    // The receiver search locks the dialog (only BUTFINDEN, BUTDIAGRAMM and
    // BUTURHEBERHINWEIS stay usable, no close box) and the rest of the
    // program; unlocking gives every control back the state it had.
    void lockForSearch(bool lock);
    // The port vanished (a receiver pulled out): what arrived is measured,
    // the port closed, triggering stopped, and the user told.
    void receiverLost();
    // The main window when no file run goes (a notice when one does), or
    // nullptr.
    DTAKOORDTRANS* idleMainWindow();
    // The open position plot, or nullptr.
    DTAGPSPOS* openPlot() const;
    void resetPlot();
    // The file dialog of the settings files (*.kng); "" on cancel.
    std::string askSettingsFile(bool lOpen);
    void errorText(int n);
    void errorMessage(const std::string& text);

    std::vector<CONTROL*> _AZIELFELDER;
    std::vector<CONTROL*> _AAUSWAHLFELDER;
    std::vector<std::string> _APORTS;
    bool havePorts_ = false;
    std::vector<std::pair<std::string, USUAL>> _ABAUDRATEN, _ADATENBITS, _APARITAETEN, _ASTOPBITS;
    std::shared_ptr<platform::ThreadMailbox> mailbox_;
    // Shared with a running wait, which may outlive a dialog closed while
    // it pumped messages.
    std::shared_ptr<gps::SERIALMT> _OSERIELL;
    gps::NMEARECEPTION reception_;
    gps::GPSCALCULATION calc_;
    gps::GPSRECORDFILE record_;
    gps::GpsTransform transform_;
    // The numbers of the texts that show the port and the record file state:
    // "port closed" and "file closed" at the start.
    int _NPORTSTATUS = 2;
    int _NDATEISTATUS = 30;
    bool _LWERTTRANSFER = false;
    bool _LPORTBEISTART = false;
    bool _LDATEIBEISTART = false;
    bool _LPORTSUCHE = false;
    // The wait for a receiver that runs now (an open or the search): its
    // cancel flag, and whether the dialog has ended meanwhile. The wait
    // keeps its own reference, so it can read both after the dialog is gone.
    struct WaitState {
        bool cancel = false;
        bool ownerEnded = false;
    };
    std::shared_ptr<WaitState> wait_ = std::make_shared<WaitState>();
    std::vector<CONTROL*> disabledBeforeSearch_;
    std::string _CGPSDATEI;
    bool filling_ = false;
};
