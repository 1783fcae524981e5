#pragma once

namespace zelk {

class DialogCard;

// Dialog titles that name a device or a group show the name as typed or as read from a backup
// file: as plain text, never as markup.
void showTitleAsPlainText(DialogCard *card);

} // namespace zelk
