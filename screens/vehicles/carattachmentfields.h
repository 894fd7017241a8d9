#pragma once

#include "tfieldsdata.h"

class TQXQuery;

// What the vehicle screen's documents (QX_CAR_FILE_TABLE) and pictures
// (QX_CAR_PICTURE_TABLE) pages declare of their queries: written table, update statements,
// column definitions and save checks.
namespace CarAttachmentFields {

// Documents: rows identified by FILE_RECORD_ID; the number must be unique.
void SetUpDocuments(TQXQuery &query);
TFieldsDataArray DocumentFieldsData();
// Pictures: rows identified by CAR_RECORD_ID and CAR_PICTURE_ID together.
void SetUpPictures(TQXQuery &query);
TFieldsDataArray PictureFieldsData();

} // namespace CarAttachmentFields
