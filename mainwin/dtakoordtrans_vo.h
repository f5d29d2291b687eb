// DTAKOORDTRANS_VO: the generated layout of the main transformation window.
// It makes the window from its dialog template "DTAKOORDTRANS_VO" (ids 100
// to 186 in tab order, boxes in dialog units of 8-point MS Shell Dlg), with
// the nine layout fonts, the German default texts and the settings of the
// edits, and offers one property pair per data control. It holds no logic:
// the subclass DTAKOORDTRANS fills the lists, binds the buttons' commands
// and reacts to the controls.
//
// Members: data controls, fixed texts and group frames are oDC + name,
// push buttons, shaped buttons and radio buttons oCC + name. Every control
// carries a hyperlabel with its name (and the German caption where it has
// one), which is the key of its texts in the language file.
//
// Property pair of a data control (KOORDQX ... BEREICHSGRENZEN): reading
// answers the control's current value (an edit's text, the value of a
// list's selected row, NIL without one, a check box's state); assigning
// writes the value into the control (an edit shows it as text, a list
// selects the row with that value or none, a check box is ticked for a
// logical TRUE), keeps it in the value member of that name and answers it;
// assigning to a selection list or zone-number box tells the subclass
// (selectionAssigned).
#pragma once

#include <string>

#include "controls/buttons.h"
#include "graphics/gdatawindow.h"
#include "platform/controls.h"
#include "platform/dialogtemplate.h"
#include "platform/guitypes.h"
#include "platform/usual.h"

// The window's 87 controls, in id order (100 to 186). The layout makes them
// and the window itself works them; outside code reaches what it needs
// through the window's narrow offers, never through a control.
struct MAINCONTROLS {
    SINGLELINEEDIT* oDCKOORDQX = nullptr;             // 100
    SINGLELINEEDIT* oDCKOORDQY = nullptr;             // 101
    SINGLELINEEDIT* oDCELLHGTQ = nullptr;             // 102
    SINGLELINEEDIT* oDCNKSSOLLQ = nullptr;            // 103
    SINGLELINEEDIT* oDCSLEEPSGQ = nullptr;            // 104
    PUSHBUTTON* oCCBUTEPSGQ = nullptr;                // 105
    COMBOBOX* oDCCOMKONTQ = nullptr;                  // 106
    COMBOBOX* oDCCOMLANDQ = nullptr;                  // 107
    COMBOBOX* oDCCOMKOORDQ = nullptr;                 // 108
    COMBOBOX* oDCCOMBEZQ = nullptr;                   // 109
    COMBOBOX* oDCCOMEINHQ = nullptr;                  // 110
    COMBOBOX* oDCCOMSTRQ = nullptr;                   // 111
    CHECKBOX* oDCOHNESTRQ = nullptr;                  // 112
    GFORMPUSHBUTTON* oCCBUTSYNCQUELL = nullptr;       // 113
    GFORMPUSHBUTTON* oCCBUTEXCHANGE = nullptr;        // 114
    GFORMPUSHBUTTON* oCCBUTSYNCZIEL = nullptr;        // 115
    GFORMPUSHBUTTON* oCCBUTKOPEINFHIL = nullptr;      // 116
    GFORMPUSHBUTTON* oCCBUTRECHOPINFO = nullptr;      // 117
    GFORMPUSHBUTTON* oCCBUTNOTATHIL = nullptr;        // 118
    GFORMPUSHBUTTON* oCCBUTEPSGHIL = nullptr;         // 119
    GFORMPUSHBUTTON* oCCBUTEPSGLISTE = nullptr;       // 120
    GFORMPUSHBUTTON* oCCBUTSYSTEMHIL = nullptr;       // 121
    GFORMPUSHBUTTON* oCCBUTITRSHIL = nullptr;         // 122
    GFORMPUSHBUTTON* oCCBUTEINHEITHIL = nullptr;      // 123
    SINGLELINEEDIT* oDCKOORDZX = nullptr;             // 124
    SINGLELINEEDIT* oDCKOORDZY = nullptr;             // 125
    SINGLELINEEDIT* oDCELLHGTZ = nullptr;             // 126
    SINGLELINEEDIT* oDCNKSSOLLZ = nullptr;            // 127
    SINGLELINEEDIT* oDCSLEEPSGZ = nullptr;            // 128
    PUSHBUTTON* oCCBUTEPSGZ = nullptr;                // 129
    COMBOBOX* oDCCOMKONTZ = nullptr;                  // 130
    COMBOBOX* oDCCOMLANDZ = nullptr;                  // 131
    COMBOBOX* oDCCOMKOORDZ = nullptr;                 // 132
    COMBOBOX* oDCCOMBEZZ = nullptr;                   // 133
    COMBOBOX* oDCCOMEINHZ = nullptr;                  // 134
    COMBOBOX* oDCCOMSTRZ = nullptr;                   // 135
    CHECKBOX* oDCOHNESTRZ = nullptr;                  // 136
    RADIOBUTTON* oCCRADIO2D = nullptr;                // 137
    RADIOBUTTON* oCCRADIO3D = nullptr;                // 138
    CHECKBOX* oDCAUTOBEZSYSTEM = nullptr;             // 139
    CHECKBOX* oDCBEREICHSGRENZEN = nullptr;           // 140
    GFORMPUSHBUTTON* oCCBUT2D3DHIL = nullptr;         // 141
    GFORMPUSHBUTTON* oCCBUTAUTOBEZHIL = nullptr;      // 142
    GFORMPUSHBUTTON* oCCBUTBERGRENZHIL = nullptr;     // 143
    GFORMPUSHBUTTON* oCCBUTBERECHNEN = nullptr;       // 144
    PUSHBUTTON* oCCBUTDATEIPARAMETER = nullptr;       // 145
    PUSHBUTTON* oCCBUTNTV2 = nullptr;                 // 146
    PUSHBUTTON* oCCBUTSUMMULT = nullptr;              // 147
    PUSHBUTTON* oCCBUTAKTUELLEPARAMETER = nullptr;    // 148
    PUSHBUTTON* oCCBUTUSERKOORDSYSTEM = nullptr;      // 149
    PUSHBUTTON* oCCBUTUSERBEZUGSSYSTEM = nullptr;     // 150
    PUSHBUTTON* oCCBUTUSERELLIPSOID = nullptr;        // 151
    PUSHBUTTON* oCCBUTEDITPROTODATEI = nullptr;       // 152
    PUSHBUTTON* oCCBUTGPS = nullptr;                  // 153
    PUSHBUTTON* oCCBUTEXTRAPARAMETER = nullptr;       // 154
    PUSHBUTTON* oCCBUTMAPSERVICEOSM = nullptr;        // 155
    PUSHBUTTON* oCCBUTMAPSERVICEGM = nullptr;         // 156
    PUSHBUTTON* oCCBUTMAPSERVICEGE = nullptr;         // 157
    GFORMPUSHBUTTON* oCCBUTMAPSERVICEINFO = nullptr;  // 158
    PUSHBUTTON* oCCBUTSTANDARD = nullptr;             // 159
    PUSHBUTTON* oCCBUTKONFIGURATION = nullptr;        // 160
    GFORMPUSHBUTTON* oCCBUTINFO = nullptr;            // 161
    GFORMPUSHBUTTON* oCCBUTFRAKTAL = nullptr;         // 162
    PUSHBUTTON* oCCBUTTRANSHILFE = nullptr;           // 163
    PUSHBUTTON* oCCBUTBEENDEN = nullptr;              // 164
    FIXEDTEXT* oDCTEXT1 = nullptr;                    // 165
    FIXEDTEXT* oDCTEXT2 = nullptr;                    // 166
    FIXEDTEXT* oDCTEXT3 = nullptr;                    // 167
    FIXEDTEXT* oDCTEXT4 = nullptr;                    // 168
    FIXEDTEXT* oDCTEXT5 = nullptr;                    // 169
    FIXEDTEXT* oDCTEXT6 = nullptr;                    // 170
    FIXEDTEXT* oDCTEXT7 = nullptr;                    // 171
    FIXEDTEXT* oDCTEXT8 = nullptr;                    // 172
    FIXEDTEXT* oDCTEXT9 = nullptr;                    // 173
    FIXEDTEXT* oDCTEXT10 = nullptr;                   // 174
    FIXEDTEXT* oDCTEXT13 = nullptr;                   // 175
    FIXEDTEXT* oDCTEXT12 = nullptr;                   // 176
    FIXEDTEXT* oDCTEXT11 = nullptr;                   // 177
    FIXEDTEXT* oDCTEXT20 = nullptr;                   // 178
    FIXEDTEXT* oDCTEXT21 = nullptr;                   // 179
    FIXEDTEXT* oDCTEXTGRUPPE1 = nullptr;              // 180
    FIXEDTEXT* oDCTEXTGRUPPE2 = nullptr;              // 181
    GROUPBOX* oDCGRUPPE1 = nullptr;                   // 182
    GROUPBOX* oDCGRUPPE2 = nullptr;                   // 183
    GROUPBOX* oDCGRUPPE3 = nullptr;                   // 184
    GROUPBOX* oDCGRUPPE4 = nullptr;                   // 185
    GFORMPUSHBUTTON* oCCBUTBEZWECHSHIL = nullptr;     // 186
};

class DTAKOORDTRANS_VO : public GDATAWINDOW, protected MAINCONTROLS {
public:
    explicit DTAKOORDTRANS_VO(WINDOW* oOwner = nullptr);
    ~DTAKOORDTRANS_VO() override;

    // The window's dialog template.
    static const platform::DialogTemplate& dialogTemplate();
    // Layout font n (1 to 9); an empty font outside.
    static FONT layoutFont(int n);

    // The last value assigned through each data control's property.
    struct DataControlValues {
        USUAL KOORDQX;
        USUAL KOORDQY;
        USUAL ELLHGTQ;
        USUAL NKSSOLLQ;
        USUAL SLEEPSGQ;
        USUAL COMKONTQ;
        USUAL COMLANDQ;
        USUAL COMKOORDQ;
        USUAL COMBEZQ;
        USUAL COMEINHQ;
        USUAL COMSTRQ;
        USUAL OHNESTRQ;
        USUAL KOORDZX;
        USUAL KOORDZY;
        USUAL ELLHGTZ;
        USUAL NKSSOLLZ;
        USUAL SLEEPSGZ;
        USUAL COMKONTZ;
        USUAL COMLANDZ;
        USUAL COMKOORDZ;
        USUAL COMBEZZ;
        USUAL COMEINHZ;
        USUAL COMSTRZ;
        USUAL OHNESTRZ;
        USUAL AUTOBEZSYSTEM;
        USUAL BEREICHSGRENZEN;
    };
    const DataControlValues& storedValues() const { return _VALUES; }

    // The data controls' properties.
    USUAL KOORDQX() const;
    USUAL KOORDQX(const USUAL& uValue);
    USUAL KOORDQY() const;
    USUAL KOORDQY(const USUAL& uValue);
    USUAL ELLHGTQ() const;
    USUAL ELLHGTQ(const USUAL& uValue);
    USUAL NKSSOLLQ() const;
    USUAL NKSSOLLQ(const USUAL& uValue);
    USUAL SLEEPSGQ() const;
    USUAL SLEEPSGQ(const USUAL& uValue);
    USUAL COMKONTQ() const;
    USUAL COMKONTQ(const USUAL& uValue);
    USUAL COMLANDQ() const;
    USUAL COMLANDQ(const USUAL& uValue);
    USUAL COMKOORDQ() const;
    USUAL COMKOORDQ(const USUAL& uValue);
    USUAL COMBEZQ() const;
    USUAL COMBEZQ(const USUAL& uValue);
    USUAL COMEINHQ() const;
    USUAL COMEINHQ(const USUAL& uValue);
    USUAL COMSTRQ() const;
    USUAL COMSTRQ(const USUAL& uValue);
    USUAL OHNESTRQ() const;
    USUAL OHNESTRQ(const USUAL& uValue);
    USUAL KOORDZX() const;
    USUAL KOORDZX(const USUAL& uValue);
    USUAL KOORDZY() const;
    USUAL KOORDZY(const USUAL& uValue);
    USUAL ELLHGTZ() const;
    USUAL ELLHGTZ(const USUAL& uValue);
    USUAL NKSSOLLZ() const;
    USUAL NKSSOLLZ(const USUAL& uValue);
    USUAL SLEEPSGZ() const;
    USUAL SLEEPSGZ(const USUAL& uValue);
    USUAL COMKONTZ() const;
    USUAL COMKONTZ(const USUAL& uValue);
    USUAL COMLANDZ() const;
    USUAL COMLANDZ(const USUAL& uValue);
    USUAL COMKOORDZ() const;
    USUAL COMKOORDZ(const USUAL& uValue);
    USUAL COMBEZZ() const;
    USUAL COMBEZZ(const USUAL& uValue);
    USUAL COMEINHZ() const;
    USUAL COMEINHZ(const USUAL& uValue);
    USUAL COMSTRZ() const;
    USUAL COMSTRZ(const USUAL& uValue);
    USUAL OHNESTRZ() const;
    USUAL OHNESTRZ(const USUAL& uValue);
    USUAL AUTOBEZSYSTEM() const;
    USUAL AUTOBEZSYSTEM(const USUAL& uValue);
    USUAL BEREICHSGRENZEN() const;
    USUAL BEREICHSGRENZEN(const USUAL& uValue);

protected:
    DataControlValues _VALUES;

    // Called after a value was assigned to one of the selection lists or
    // zone-number boxes (COMKONTQ ... OHNESTRZ) through its property.
    virtual void selectionAssigned() {}

private:
    friend struct MainControlsAccess;  // the tests' reach to the controls
};
