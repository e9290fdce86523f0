# Italian translation of en/interface.ftl. A message this file leaves out shows its English text.

## Settings

language-name = Italiano
