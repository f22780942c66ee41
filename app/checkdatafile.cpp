/*
 * Asks the Password table's access object to check its integrity.
 */
#include "app/checkdatafile.h"

#include "data/dictionary.h"
#include "platform/framework/tableaccess.h"

void CheckDataFile()
{
    AccessPassword->CheckIntegrity();
}
