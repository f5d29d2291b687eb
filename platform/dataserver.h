// Data servers: a table of records with fields, as a data list view shows
// it. One server reads a dBase work area (dbf.h), another holds rows in
// memory.
#pragma once

#include <string>
#include <vector>

#include "platform/guitypes.h"

// What a field holds: its label, its value type (C character, M memo,
// N numeric, F float, L logical, D date), its length and decimals.
struct FIELDSPEC {
    HYPERLABEL hyperLabel;  // the caption is the field's label
    char valType = 'C';
    int length = 10;
    int decimals = 0;
};

struct DATAFIELD {
    std::string name;
    HYPERLABEL hyperLabel;
    FIELDSPEC fieldSpec;
};

class DATASERVER {
public:
    virtual ~DATASERVER() = default;
    // The number of fields, and a field by its number (from 1); null when
    // there is no such field.
    virtual int FCOUNT() const = 0;
    virtual const DATAFIELD* dataField(int n) const = 0;
    // The records, from the first on.
    virtual bool GOTOP() = 0;
    virtual bool SKIP(long n = 1) = 0;
    virtual bool ISEOF() const = 0;
    // The text of a field of the current record as a list shows it.
    virtual std::string fieldText(int n) const = 0;
};

// The records of an open dBase work area.
class DBSERVER : public DATASERVER {
public:
    explicit DBSERVER(const std::string& alias);
    int FCOUNT() const override { return static_cast<int>(fields_.size()); }
    const DATAFIELD* dataField(int n) const override;
    bool GOTOP() override;
    bool SKIP(long n = 1) override;
    bool ISEOF() const override;
    std::string fieldText(int n) const override;
    const std::string& alias() const { return alias_; }

private:
    std::string alias_;
    std::vector<DATAFIELD> fields_;
};

// Records held in memory: one text per field and row.
class ARRAYSERVER : public DATASERVER {
public:
    ARRAYSERVER(std::vector<DATAFIELD> fields, std::vector<std::vector<std::string>> rows);
    int FCOUNT() const override { return static_cast<int>(fields_.size()); }
    const DATAFIELD* dataField(int n) const override;
    bool GOTOP() override;
    bool SKIP(long n = 1) override;
    bool ISEOF() const override;
    std::string fieldText(int n) const override;

    // A field described by name, type letter, length and decimals; its label
    // is its name.
    static DATAFIELD field(const std::string& name, char valType, int length, int decimals = 0);

private:
    std::vector<DATAFIELD> fields_;
    std::vector<std::vector<std::string>> rows_;
    long current_ = 0;
};
