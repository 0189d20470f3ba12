// Resource identifiers of the composite library. Stored ids: never renumber.
#pragma once

// String table.
#define IDS_LIBDESCRIPTION 1
#define IDS_BLOCK 60012
#define IDS_COMPONENT 60013
#define IDS_ATTACH 60014
#define IDS_EXTRACT 60015
#define IDS_PARAMETERS 60016
#define IDS_COMPONENTS 60017
#define IDS_SELECT_COMPONENT 60018
#define IDS_DELETE_COMPONENT 60019
#define IDS_CLONE_COMPONENT 60020
#define IDS_CATEGORY 60021
#define IDS_ATTACH_COMPONENTS 60022
#define IDS_MESSAGE 60023
#define IDS_BLOCK_PARAMETERS 60024
#define IDS_NURBS 60025
