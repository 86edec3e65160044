/** @file
 * @brief Constants of the device access library: result codes, magics, request codes, debug
 * ids, query and option codes, and the fields of the mode words.
 *
 * Included by quelt_clib.h, which is the header a program includes. Every constant is a plain
 * number, so the bare numbers stay valid wherever a name exists. */
#ifndef QUELT_SETUP_H
#define QUELT_SETUP_H

/** @brief Result codes.
 *
 * Every call that returns an int gives one of these: #HL_OK for success, a positive code for a
 * failure, #HL_ACTIVE for an asynchronous request that is still running. hl_geterrortext() gives
 * the text of any code. The codes with a description here are raised by the library itself; the
 * others come from the driver and reach the caller unchanged. */
enum hl_errorcode {
  HL_ACTIVE = -1,              /**< an asynchronous request is still running */
  HL_OK = 0,                   /**< success */
  HL_ERROR_PARAMETER = 1,      /**< an argument is out of range, or a needed pointer is null */
  HL_ERROR_MALLOC = 2,         /**< the library could not allocate memory */
  HL_ERROR_NOTIMPLEMENTED = 3, /**< not implemented by the call, the driver or the transport */
  HL_ERROR_BUFFERSIZE = 4,     /**< a caller's buffer is too small (hl_monitorinfo) */
  HL_ERROR_NOTEXTSYNC = 5,
  HL_ERROR_VIDEOMODE = 6,
  HL_ERROR_FILEOPEN = 7,
  HL_ERROR_FILECREATE = 8,
  HL_ERROR_DATALOST = 9,
  HL_ERROR_HLNULL = 10,    /**< the handle is null */
  HL_ERROR_HLMAGIC = 11,   /**< the handle is not open (closed, or not a handle) */
  HL_ERROR_FILEREAD = 12,  /**< no option file could be read */
  HL_ERROR_FILEWRITE = 13, /**< the option file could not be written */
  HL_ERROR_FILECLOSE = 14,
  HL_ERROR_FILEDIRECT = 15,
  HL_ERROR_FILESEEK = 16,
  HL_ERROR_FILETRUNCATE = 17,
  HL_ERROR_HLJ_FRAMENR = 18,
  HL_ERROR_HLJ_NULL = 19,
  HL_ERROR_SCSI = 20,
  HL_ERROR_TIMECODE = 21,
  HL_ERROR_MASTER = 22, /**< the VTR reported an error while it was cued */
  HL_ERROR_MEM_NULL = 23,
  HL_ERROR_MEM_BUFFERSIZE = 24,
  HL_ERROR_VIDEOPAGE = 25,
  HL_ERROR_TRANSFER = 26,
  HL_ERROR_NOCARRIER = 27,
  HL_ERROR_NOGENLOCK = 28,
  HL_ERROR_NODRAM = 29,
  HL_ERROR_FIRMWARE = 30, /**< the board's firmware is not the recommended one */
  HL_ERROR_QUANTLOSS = 31,
  HL_ERROR_RECORD = 32,
  HL_ERROR_SLAVE = 33,
  HL_ERROR_DISKFORMAT = 34,
  HL_ERROR_PROGRAM = 35, /**< a call was made in a state where it cannot work */
  HL_ERROR_TIMELINE = 36,
  HL_ERROR_SCSIDEVICE = 37,
  HL_ERROR_SCSIWRITE = 38,
  HL_ERROR_SCSIREAD = 39,
  HL_ERROR_DTM_TIMEOUT = 40,
  HL_ERROR_NOTSUPPORTED = 41,
  HL_ERROR_CLIP_NOTFOUND = 42,
  HL_ERROR_CLIP_NAMEEXISTS = 43,
  HL_ERROR_CLIP_NOENTRY = 44,
  HL_ERROR_CLIP_OVERLAP = 45,
  HL_ERROR_CLIPDIR_NOTFOUND = 46,
  HL_ERROR_CLIPDIR_NAMEEXISTS = 47,
  HL_ERROR_CLIPDIR_NOENTRY = 48,
  HL_ERROR_CLIPDIR_OVERLAP = 49,
  HL_ERROR_FRAME_NOACCESS = 51,
  HL_ERROR_PARTITION_NOENTRY = 52,
  HL_ERROR_PARTITION_NOSPACE = 53,
  HL_ERROR_PARTITION_NOTLAST = 54,
  HL_ERROR_PARTITION_NOTFOUND = 55,
  HL_ERROR_PARTITION_INVALID = 56,
  HL_ERROR_AUDIO_SEGMENT = 57,
  HL_ERROR_POLL_TASK_ACTIVE = 58,
  HL_ERROR_HARDWARELOAD = 59,
  HL_ERROR_CLIPDIR_NOTEMPTY = 60,
  HL_ERROR_DISABLED = 61,
  HL_ERROR_WRONG_HARDWARE = 62,
  HL_ERROR_SYNCMODE = 63,
  HL_ERROR_IOMODE = 64,
  HL_ERROR_VIDEO_RASTER_TABLE = 65,
  HL_ERROR_VIDEO_RASTER_FILE = 66,
  HL_ERROR_SYNC_CALCULATION = 67,
  HL_ERROR_SYNC_OUTPUT = 68,
  HL_ERROR_FLASH_ERASETIMEOUT = 69,
  HL_ERROR_FLASH_VERIFY = 70,
  HL_ERROR_EPLD_MAGIC = 71,
  HL_ERROR_EPLD_PRODUCT = 72,
  HL_ERROR_EPLD_CHIP = 73,
  HL_ERROR_EPLD_VERSION = 74,
  HL_ERROR_NOTREADY = 75,
  HL_ERROR_NOTDEBUGDRIVER = 76,
  HL_ERROR_DRIVER_CONNECTIRQ = 77,
  HL_ERROR_DRIVER_MAPIOSPACE = 78,
  HL_ERROR_DRIVER_RESOURCES = 79, /**< the driver got no resources from the kernel (at open) */
  HL_ERROR_DRIVER_MALLOC = 80,
  HL_ERROR_VSYNCPASSED = 81,
  HL_ERROR_VSYNCFUTURE = 82,
  HL_ERROR_IOCTL_FAILED = 83, /**< a request could not be delivered to the driver at all */
  HL_ERROR_FIFO_TIMEOUT = 84,
  HL_ERROR_FIFO_PUTBUFFER = 85,
  HL_ERROR_SAMPLINGFREQ = 86,
  HL_ERROR_MMAPFAILED = 87, /**< board memory could not be mapped */
  HL_ERROR_TIMEOUT = 88,
  HL_ERROR_CANCELED = 89,     /**< an asynchronous request was cancelled */
  HL_ERROR_UNKNOWNFLASH = 90, /**< the flash chip, or the chip id, is not one the software knows */
  HL_ERROR_WRONG_COLORMODE = 91,
  HL_ERROR_DRIVER_HWPATH = 92,
  HL_ERROR_DISPLAYONLY = 93,
  HL_ERROR_VTR_OFFLINE = 94,
  HL_ERROR_VTR_LOCAL = 95,
  HL_ERROR_VTR_SERIAL = 96,
  HL_ERROR_VTR_NAK = 97,
  HL_ERROR_VTR_GOTOERROR = 98,
  HL_ERROR_VTR_NOSTATUS = 99,
  HL_ERROR_VTR_NOACK = 100,
  HL_ERROR_VTR_NOTIMECODE = 101,
  HL_ERROR_VTR_NOTIMECODECHANGE = 102,
  HL_ERROR_VTR_TCORDER = 103,
  HL_ERROR_VTR_TICKORDER = 104,
  HL_ERROR_VTR_EDIT = 105,
  HL_ERROR_BUFFER_NOTALIGNED = 106,
  HL_ERROR_BUFFER_NULL = 107, /**< a needed buffer or record pointer is null */
  HL_ERROR_BUFFER_TOLARGE = 108,
  HL_ERROR_NOTFRAMESTORAGE = 109,
  HL_ERROR_NOTRUNNING = 110, /**< the polled VTR edit has ended */
  HL_ERROR_NOHSWTRANSFER = 111,
  HL_ERROR_INPUT_VIDEO_NOSIGNAL = 112,
  HL_ERROR_INPUT_VIDEO_RASTER = 113,
  HL_ERROR_INPUT_KEY_NOSIGNAL = 114,
  HL_ERROR_INPUT_KEY_RASTER = 115,
  HL_ERROR_INPUT_AUDIO_NOAESEBU = 116,
  HL_ERROR_TRANSFER_NOAUDIO = 117,
  HL_ERROR_FLASH_ERASEVERIFY = 118,
  HL_ERROR_INPUT_AUDIO_FREQUENCY = 119,
  HL_ERROR_INPUT_AUDIO_NOAIV = 120,
  HL_ERROR_CHECKWORD = 121,
  HL_ERROR_CLIPDIR_NOTSELECT = 122,
  HL_ERROR_EPLD_NOTFOUND = 123,
  HL_ERROR_PARAMETER_NEGATIVE = 124,
  HL_ERROR_PARAMETER_TOLARGE = 125,
  HL_ERROR_ALREADY_RUNNING = 126,
  HL_ERROR_WRONG_OS = 127,
  HL_ERROR_TOMANYAUDIOCHANNELS = 128,
  HL_ERROR_CLIP_BLOCKED = 137,
  HL_ERROR_CLIP_INVALID = 138,
  HL_ERROR_FILEFORMAT = 139,
  HL_ERROR_VTR_UNDEFINEDCOMMAND = 140,
  HL_ERROR_NOTASYNCCALL = 142,
  HL_ERROR_ASYNCNOTFOUND = 143,   /**< there is no pending asynchronous request to collect */
  HL_ERROR_OBSOLETE = 146,        /**< the call is no longer supported */
  HL_ERROR_DRIVER_MISMATCH = 147, /**< the driver's version does not fit the library (6.0) */
  HL_ERROR_TOLERANCE = 148,
  HL_ERROR_NOTAVAILABLE = 149,
  HL_ERROR_DATARATE = 150,
  HL_ERROR_WRONGMODE = 151,
  HL_ERROR_FIFOOPENED = 152,
  HL_ERROR_NOINPUTANDOUTPUT = 153,
  HL_ERROR_FIFOCLOSED = 154,     /**< a FIFO request for a FIFO that is not open */
  HL_ERROR_ALREADY_OPENED = 155, /**< the VDCP memory is mapped already */
  HL_ERROR_ALREADY_CLOSED = 156,
  HL_ERROR_ANCONSWITCHINGLINE = 157,
  HL_ERROR_WRONG_BITDEPTH = 158,
  HL_ERROR_NOTFORDDR = 159,
  HL_ERROR_HLOPENSTRING = 160,   /**< the open string has a syntax error */
  HL_ERROR_DEVICEINUSE = 161,    /**< the card's device node exists but cannot be opened */
  HL_ERROR_DEVICENOTFOUND = 162, /**< there is no card with this number */
  HL_ERROR_FLASH_WRITE = 163,
  HL_ERROR_CLIP_NOTCREATED = 164,
  HL_ERROR_CLIP_TOOBIG = 165,
  HL_ERROR_INTERNALMAGIC = 166, /**< a request record does not carry ORVEL_MAGIC */
  HL_ERROR_OPENTYPE = 167,
  HL_ERROR_DRIVER_MEMORY = 168,
  HL_ERROR_DRIVER_MEMORYMATCH = 169, /**< the driver's look-up table is smaller than the caller's */
  HL_ERROR_CLIP_PROTECTED = 170,
  HL_ERROR_SYNCDELAY = 171,
  HL_ERROR_DRIVER_BADPCIMAPPING = 172,
  HL_ERROR_SERIALNUMBER = 176,
  HL_ERROR_FILEEXISTS = 177,
  HL_ERROR_DIRCREATE = 178,
  HL_ERROR_USERNOTALLOWED = 179,
  HL_ERROR_MALLOC_FRAGMENTED = 183,
  HL_ERROR_HIGH_MEMORY = 184,
  HL_ERROR_INPUT_VIDEO_DETECTING = 186,
  HL_ERROR_WRONG_PCISPEED = 189,
  HL_ERROR_FIFO_STOPPED = 190,
  HL_ERROR_INF_MISMATCH = 194,
  HL_ERROR_SYNC_MISSING = 195,
  HL_ERROR_JACK_INVALID = 196, /**< more than 16 jacks */
  HL_ERROR_JACK_ASSIGNMENT = 197,
  HL_ERROR_JACK_NOTASSIGNED = 198,
  HL_ERROR_JPEG2K_CODESTREAM = 199,
  HL_ERROR_NODATA = 200,
  HL_ERROR_JACK_NOBYPASS = 201,
  HL_ERROR_VERSION = 202,
  HL_ERROR_VOLTAGE_TOOLOW = 203,
  HL_ERROR_VOLTAGE_TOOHIGH = 204,
  HL_ERROR_FANSPEED = 205,
  HL_ERROR_TEMPERATURE = 206,
  HL_ERROR_IOCHANNEL_INVALID = 208,
  HL_ERROR_DRIVER_MAPPEDSIZE = 209,
  HL_ERROR_MULTICHANNEL_RASTER = 212,
  HL_ERROR_DRIVER_HWCHECK = 215,
  HL_ERROR_DRIVER_MEMORYINIT = 216,
  HL_ERROR_SLEEPING = 219, /**< the driver stayed asleep for about 15 s of retries */
  HL_ERROR_MISSING_SLAVE_TASK = 222,
  HL_ERROR_RESOURCENOTAVAILABLE = 223,
  HL_ERROR_WRONGMODE_QUADMODE_DUALLINK_1GB5 = 224,
  HL_ERROR_JPEG2K_DECODE = 225,
  HL_ERROR_WRONG_TIME = 226, /**< the board's real-time clock runs but has no valid time */
  HL_ERROR_DIRECT_NULL = 227,
  HL_ERROR_DIRECT_INVALID = 228,
  HL_ERROR_DIRECT_BUFFER_INDEX = 229,
  HL_ERROR_DIRECT_BUFFER_ALREADY_BOUND = 230,
  HL_ERROR_DIRECT_BUFFER_NOT_BOUND = 231,
  HL_ERROR_DIRECT_BUFFER_SYNC = 232,
  HL_ERROR_DIRECT_TIMECODE_ALREADY_BOUND = 233,
  HL_ERROR_DIRECT_TIMECODE_NOT_BOUND = 234,
  HL_ERROR_DIRECT_TEXTURE_INVALID = 235,
  HL_ERROR_DIRECT_OPENED = 236,
  HL_ERROR_DIRECT_CLOSED = 237, /**< a Direct API request for an instance that is not open */
  HL_ERROR_DIRECT_STARTED = 238,
  HL_ERROR_DIRECT_STOPPED = 239,
  HL_ERROR_DIRECT_STORAGEMODE_INVALID = 240,
  HL_ERROR_DIRECT_CUDA_PTR_INVALID = 241,
  HL_ERROR_DIRECT_CUDA_ARRAY_INVALID = 242,
  HL_ERROR_DIRECT_DIRECT3D_INVALID = 243,
  HL_ERROR_WRONGMODE_ROUTING = 244,
  HL_ERROR_WRONGMODE_MULTICHANNEL = 245,
  HL_ERROR_DIRECT_ANC_ALREADY_BOUND = 246,
  HL_ERROR_VIDEOINIT = 247,
  HL_ERROR_DEVICELOST = 248,
  HL_ERROR_JPEG2K_RATECONTROL = 249,
  HL_ERROR_INPUT_VIDEO_INSTABLE = 250,
  HL_ERROR_32BITOVERFLOW = 251, /**< a 32-bit form of a call cannot hold a value */
  MAXERRCODE = 253,             /**< not a result; ends the text table */
};

/** Magic of an open library handle (hl_handle::magic). */
#define HL_MAGIC 0x47615743
/** Record magic: every request record carries it in orvel_base::cmd_magic while it is in the
 * caller's hands. */
#define ORVEL_MAGIC 11203

/** @brief Driver request codes (orvel_base::cmd_code), with the record each one carries.
 *
 * The library writes the code into the record; a program that sends its own requests passes it
 * to the request call. */
enum hl_request_code {
  HL_CMD_OPEN = 15,               /**< orvel_open: sent by hl_openex() */
  HL_CMD_TICK = 16,               /**< orvel_tick: vertical sync wait and sync state */
  HL_CMD_VERSION = 17,            /**< orvel_version: board and driver version */
  HL_CMD_DEBUG = 18,              /**< orvel_debug: register access and debug options */
  HL_CMD_VIDEO = 21,              /**< orvel_video: video setup */
  HL_CMD_OPMODE = 23,             /**< orvel_opmode: what the output shows */
  HL_CMD_MASTERTCINFO = 24,       /**< orvel_mastertcinfo: timecode of the VTR master */
  HL_CMD_MASTERINFO = 26,         /**< orvel_masterinfo: state of the VTR master */
  HL_CMD_SLAVE = 28,              /**< orvel_slave: VTR slave mode */
  HL_CMD_SLAVEINFO_GET = 29,      /**< orvel_slaveinfo: read the VTR slave state */
  HL_CMD_SLAVEINFO_SET = 30,      /**< orvel_slaveinfo: write the VTR slave state */
  HL_CMD_ASYNC_RELEASE = 34,      /**< releases the ticket of a collected asynchronous request */
  HL_CMD_DEBUGDUMP = 38,          /**< orvel_debugdump: the driver's debug texts */
  HL_CMD_TRACE = 39,              /**< orvel_debugdump: one line into the driver's trace log */
  HL_CMD_MEMORY = 41,             /**< orvel_memory: transport and memory control */
  HL_CMD_MEMORYINFO = 42,         /**< orvel_memoryinfo: memory and clip state */
  HL_CMD_MEMORYSETUP = 49,        /**< orvel_memorysetup: where a frame of a channel lies */
  HL_CMD_FIFO = 54,               /**< FIFO requests (not offered by this library) */
  HL_CMD_CLOCK = 61,              /**< orvel_clock: the board's tick and clock */
  HL_CMD_VERSIONS = 63,           /**< orvel_versions: version status of one module */
  HL_CMD_RASTERINFO = 64,         /**< orvel_rasterinfo: one raster definition */
  HL_CMD_RS422 = 65,              /**< RS-422 port requests (not offered by this library) */
  HL_CMD_OPTION = 71,             /**< orvel_option: options, VTR and trace parameters */
  HL_CMD_QUERY = 74,              /**< orvel_query: one query */
  HL_CMD_CANCEL = 75,             /**< orvel_unixcancel: cancels asynchronous requests */
  HL_CMD_DMA = 77,                /**< orvel_dma: one DMA transfer */
  HL_CMD_JTAG = 78,               /**< orvel_jtag: hands a firmware image to the driver */
  HL_CMD_MAPMEM = 79,             /**< orvel_mapmem: describes a board memory region */
  HL_CMD_MENU = 81,               /**< orvel_menu: one entry of the driver's option menu */
  HL_CMD_VSYNC = 89,              /**< vertical sync requests (not offered by this library) */
  HL_CMD_DISPLAYLIST = 93,        /**< orvel_slaveinfolistv3: what the VTR slave displays */
  HL_CMD_CAPTURE = 95,            /**< orvel_capture: one frame into a host buffer */
  HL_CMD_FIRMWARE_CHECK = 96,     /**< orvel_firmware_check: current and recommended firmware */
  HL_CMD_MONITORINFO = 99,        /**< orvel_monitorinfo: monitor information block */
  HL_CMD_TIMECODE_FEEDBACK = 100, /**< orvel_timecode_feedback: timecodes sent and received */
  HL_CMD_OPTION_AT = 101,         /**< orvel_option_at: an option change at a given time */
  HL_CMD_JACK = 102,              /**< orvel_jack: jack names, options, queries and status */
  HL_CMD_MASTERRAW = 103,         /**< orvel_masterraw: one raw VTR command */
  HL_CMD_LUTOFFSET = 104,         /**< orvel_lutoffset: where a look-up table lives */
  HL_CMD_CAPTUREINFO = 105,       /**< orvel_captureinfo: capture capabilities */
  HL_CMD_JACKMEMORY = 106,        /**< orvel_jackmemory: frame memory of the jacks */
  HL_CMD_JACKOFFSET = 107,        /**< orvel_jackoffset: where a frame of a jack lies */
  HL_CMD_HWVERIFY = 108,          /**< orvel_hwverify: hardware self-check */
  HL_CMD_REALTIMECLOCK = 128,     /**< orvel_realtimeclock: the board's real-time clock */
  HL_CMD_LUTDATA = 131,           /**< orvel_lutdata: one chunk of a direct look-up table */
  HL_CMD_SLAVEINFO_VDCP = 136,    /**< orvel_slaveinfo_vdcp: state of a VDCP slave */
  HL_CMD_CAPTURE_WAIT = 146,      /**< orvel_capture_wait: wait for the next frame */
  HL_CMD_DIRECT = 150,            /**< Direct API requests (not offered by this library) */
  HL_CMD_UNLOCKED = 152,          /**< a request sent without any lock of the handle */
  HL_CMD_JACK_MATRIX = 153,       /**< orvel_jack_matrix: colour matrix of a jack */
  HL_CMD_ASYNC_RESULT = 154,      /**< fetches the final answer of an asynchronous request */
  HL_CMD_STREAMBUFFER_INFO = 156  /**< orvel_streambuffer_info: number of stream buffers */
};

/** @name Debug ids
 * What the driver does with a debug request (orvel_debug::debug, request #HL_CMD_DEBUG). */
/** @{ */
#define HL_DEBUG_CSR_WRITE 54     /**< write a 32-bit board register */
#define HL_DEBUG_CSR_READ 55      /**< read a 32-bit board register into `result` */
#define HL_DEBUG_FLASH_REFRESH 73 /**< refresh the flash information of a BreviX board */
#define HL_DEBUG_OPTION 85        /**< take the debug option text in `data` */
#define HL_DEBUG_OPTION_CLEAR 87  /**< clear every debug option */
#define HL_DEBUG_BRIDGE_WRITE 112 /**< write a register of the PLX bridge */
#define HL_DEBUG_BRIDGE_READ 113  /**< read a register of the PLX bridge into `result` */
/** Read a board register into the 32-bit word whose address is in `valuehigh`:`value`; the
 * library stores the value there after a successful exchange. */
#define HL_DEBUG_CSR_QUERY 114
/** Open a batch of register accesses; the library answers 0 itself and sends nothing. */
#define HL_DEBUG_BATCH_OPEN 115
/** Close the batch; the library answers 0 itself and sends nothing. */
#define HL_DEBUG_BATCH_CLOSE 116
/** @} */

/** @name Program request
 * Request #HL_CMD_JTAG (orvel_jtag): the size of the staging buffer, and the flash command that
 * the driver takes for each device type (hl_devtype). */
/** @{ */
#define HL_JTAG_STAGING_SIZE 8388608 /**< orvel_jtag::data_size, whatever the image's length */
#define HL_JTAG_FLASH_VELORA 13      /**< orvel_jtag::command for #HL_DEVTYPE_VELORA */
#define HL_JTAG_FLASH_BREVIX 12      /**< for #HL_DEVTYPE_BREVIX */
#define HL_JTAG_FLASH_BREVIRAW 11    /**< for #HL_DEVTYPE_BREVIRAW */
#define HL_JTAG_FLASH_VELORA_LT 14   /**< for #HL_DEVTYPE_VELORA_LT */
#define HL_JTAG_FLASH_VELORA_HDMI 15 /**< for #HL_DEVTYPE_VELORA_HDMI */
#define HL_JTAG_FLASH_GANTREL 16     /**< for #HL_DEVTYPE_GANTREL */
/** @} */

/** @name Query codes
 * The `cmd` of hl_query(). Two codes are answered by the library itself; every other code goes
 * to the driver, which decides whether it knows it. */
/** @{ */
#define HL_QUERY_LIBVERSION 1    /**< the library's version word, 0x60000 for 6.0.0.0 */
#define HL_QUERY_DRIVERVERSION 2 /**< the driver's version word (fix in bits 31..24) */
#define HL_QUERY_DEVTYPE 13      /**< the device type; names: hl_support_devtype2string() */
/** Answered by the library: sends the query named in `par` and yields 1 whatever it answered. */
#define HL_QUERY_PROBE 26
#define HL_QUERY_HW_EPLDVERSION 81 /**< the hardware (EPLD) version word */
#define HL_QUERY_SERIALNUMBER 126  /**< the board's serial number */
/** @} */

/** @brief Device types: the values of #HL_QUERY_DEVTYPE, named by hl_support_devtype2string().
 * Code 30 has no name. */
enum hl_devtype {
  HL_DEVTYPE_UNKNOWN = 0,        /**< "Unknown" */
  HL_DEVTYPE_HARLO1 = 1,         /**< "Harlo-1" */
  HL_DEVTYPE_HARLO2 = 2,         /**< "Harlo-2" */
  HL_DEVTYPE_FELTOVIDEO = 3,     /**< "FeltoVideo" */
  HL_DEVTYPE_FELTOVIDEO_RGB = 4, /**< "FeltoVideo-RGB" */
  HL_DEVTYPE_ZINNET = 5,         /**< "Zinnet" */
  HL_DEVTYPE_ORVEL = 6,          /**< "Orvel" */
  HL_DEVTYPE_CRANDEL = 7,        /**< "Crandel" */
  HL_DEVTYPE_HOBRIN = 8,         /**< "Hobrin" */
  HL_DEVTYPE_FELTOVISION = 9,    /**< "FeltoVision" */
  HL_DEVTYPE_FELTOSERVER = 10,   /**< "FeltoServer" */
  HL_DEVTYPE_PLENWORK = 11,      /**< "PlenWork" */
  HL_DEVTYPE_HDVARNELPRO = 12,   /**< "HDVarnelPRO" */
  HL_DEVTYPE_HDMASKEL = 13,      /**< "HDMaskel" */
  HL_DEVTYPE_SDVARNELPRO = 14,   /**< "SDVarnelPRO" */
  HL_DEVTYPE_SDMASKEL = 15,      /**< "SDMaskel" */
  HL_DEVTYPE_HDKELVO = 16,       /**< "HDKelvo" */
  HL_DEVTYPE_SDKELVO = 17,       /**< "SDKelvo" */
  HL_DEVTYPE_RENDAMO = 18,       /**< "Rendamo" */
  HL_DEVTYPE_PELLICOR = 19,      /**< "Pellicor" */
  HL_DEVTYPE_BREVI = 20,         /**< "Brevi" */
  HL_DEVTYPE_DREMLO = 21,        /**< "Dremlo" */
  HL_DEVTYPE_VELORA = 22,        /**< "Velora" */
  HL_DEVTYPE_BREVIX = 23,        /**< "BreviX" */
  HL_DEVTYPE_BREVIRAW = 24,      /**< "BreviRAW" */
  HL_DEVTYPE_VELORA_LT = 25,     /**< "Velora LT" */
  HL_DEVTYPE_VELORA_HDMI = 26,   /**< "Velora HDMI" */
  HL_DEVTYPE_GANTREL = 27,       /**< "Gantrel" */
  HL_DEVTYPE_DREMLO2 = 28,       /**< "Dremlo2" */
  HL_DEVTYPE_DREMLOLT = 29,      /**< "DremloLT" */
  HL_DEVTYPE_BREVI3 = 31,        /**< "Brevi3" */
};

/** @name Query codes with value names
 * Queries whose value, or whose quantity, hl_query_value2string() names. */
/** @{ */
#define HL_QUERY_INPUTPORT 14      /**< value as #HL_OPTION_INPUTPORT */
#define HL_QUERY_IOMODE 48         /**< value as #HL_OPTION_IOMODE */
#define HL_QUERY_TEMPERATURE 87    /**< board temperature */
#define HL_QUERY_CONNECTORORDER 90 /**< value as #HL_OPTION_CONNECTORORDER */
#define HL_QUERY_VOLTAGE_1V5 121   /**< a supply voltage, by its nominal value */
#define HL_QUERY_VOLTAGE_2V5 122
#define HL_QUERY_VOLTAGE_3V3 123
#define HL_QUERY_VOLTAGE_5V0 124
#define HL_QUERY_VOLTAGE_12V0 125
#define HL_QUERY_FANSPEED 141    /**< fan speed */
#define HL_QUERY_VOLTAGE_1V2 171 /**< a supply voltage, by its nominal value */
#define HL_QUERY_VOLTAGE_1V8 172
#define HL_QUERY_VOLTAGE_2V3 173
#define HL_QUERY_VOLTAGE_1V0 180
#define HL_QUERY_IOMODE_INPUT 182 /**< value as #HL_OPTION_IOMODE */
#define HL_QUERY_MONITOREVENT 191 /**< monitor event, in bits 8 and up */
#define HL_QUERY_VOLTAGE_0V9 198  /**< a supply voltage, by its nominal value */
#define HL_QUERY_VOLTAGE_2V0 199
#define HL_QUERY_DIPSWITCH 200 /**< the DIP switches */
/** @} */

/** @name Option codes with value names
 * Options (hl_option_get(), hl_option_set()) whose values hl_option_value2string() names. */
/** @{ */
#define HL_OPTION_IOMODE 23         /**< I/O mode word; its format in the low byte */
#define HL_OPTION_INPUTPORT 31      /**< sdi, analog, sdi2, dvi, sdi3 */
#define HL_OPTION_CONNECTORORDER 96 /**< default, swapped, mirror */
#define HL_OPTION_DVIMODE 180       /**< dvi8, dvi12, dvi16 in bits 0..3; bit 4 stereo */
#define HL_OPTION_MONITOROUTPUT 202 /**< sdi, dvi, hdmi, dp, default, off in the low byte */
#define HL_OPTION_IOSPEED 205       /**< HL_IOSPEED_ codes */
#define HL_OPTION_IORANGE 209       /**< default, head, full */
#define HL_OPTION_3DMODE 220        /**< 3D source or stream layout in the low 24 bits */
#define HL_OPTION_HDMIFORMAT 226    /**< colour format in bits 8..15, depth in the low byte */
/** @} */

/** @name Option request commands
 * orvel_option::command of request #HL_CMD_OPTION. */
/** @{ */
#define HL_OPTIONCMD_GET 0        /**< read an option */
#define HL_OPTIONCMD_SET 1        /**< write an option */
#define HL_OPTIONCMD_LOAD 2       /**< load an option from the driver's option store */
#define HL_OPTIONCMD_SAVE 3       /**< save an option in the driver's option store */
#define HL_OPTIONCMD_SLAVE_GET 4  /**< read a VTR slave parameter */
#define HL_OPTIONCMD_SLAVE_SET 5  /**< write a VTR slave parameter */
#define HL_OPTIONCMD_MASTER_GET 6 /**< read a VTR master parameter */
#define HL_OPTIONCMD_MASTER_SET 7 /**< give a VTR master command, or set a master parameter */
#define HL_OPTIONCMD_TRACE_GET 8  /**< read a driver trace value */
#define HL_OPTIONCMD_TRACE_SET 9  /**< write a driver trace value */
/** @} */

/** @name Memory control commands
 * orvel_memory::command of request #HL_CMD_MEMORY. */
/** @{ */
#define HL_MEMCMD_INPOINT 3   /**< set the in point: `value` is the frame */
#define HL_MEMCMD_OUTPOINT 4  /**< set the out point: `value` is the frame, or -1 */
#define HL_MEMCMD_RECORD 11   /**< start recording at the tick in `value_high`:`value`, 0 at once */
#define HL_MEMCMD_PLAY 12     /**< start playback at the tick in `value_high`:`value`, 0 at once */
#define HL_MEMCMD_GOTO 13     /**< go to the frame in `value` */
#define HL_MEMCMD_SPEED 14    /**< set the speed: `value` is speed x 65536 */
#define HL_MEMCMD_REPEAT 17   /**< set the repeat mode */
#define HL_MEMCMD_PRESET 39   /**< set the edit preset bits (HL_PRESET_) */
#define HL_MEMCMD_PULLDOWN 40 /**< 40 to 42: pull-down commands 0 to 2 on card family 6 */
/** @} */

/** @name Operation modes
 * orvel_opmode::opmode of request #HL_CMD_OPMODE: what the output shows. */
/** @{ */
#define HL_OPMODE_BLACK 1     /**< black */
#define HL_OPMODE_SHOWINPUT 2 /**< the input (second form, hl_showinput() with 2) */
#define HL_OPMODE_LIVE 5      /**< the live input */
#define HL_OPMODE_COLORBAR 11 /**< colour bars */
/** @} */

/** @name Jack request commands
 * orvel_jack::command of request #HL_CMD_JACK and orvel_jack_matrix::command of request
 * #HL_CMD_JACK_MATRIX. */
/** @{ */
#define HL_JACKCMD_NAME 0       /**< the name of a jack */
#define HL_JACKCMD_NUMBER 1     /**< the number of a named jack */
#define HL_JACKCMD_OPTION_SET 2 /**< write a jack option */
#define HL_JACKCMD_OPTION_GET 3 /**< read a jack option */
#define HL_JACKCMD_QUERY 4      /**< a jack query */
#define HL_JACKCMD_STATUS 7     /**< the status of a jack */
#define HL_JACKMATRIX_LOAD 1    /**< load a numeric matrix */
#define HL_JACKMATRIX_SELECT 2  /**< select a matrix by its types */
#define HL_JACKMATRIX_READ 3    /**< read the jack's matrix */
/** @} */

/** @name VTR master opcodes and modes
 * Opcodes of hl_vtrmaster() (request #HL_CMD_OPTION, commands 6 and 7) and modes of
 * orvel_masterinfo::vtr_mode. What the VTR does with them is the driver's business. */
/** @{ */
#define HL_VTRMASTER_RUN 0            /**< polled while a memory transport waits for the VTR */
#define HL_VTRMASTER_START_MODE3 34   /**< start an edit with flags & 7 == 3 */
#define HL_VTRMASTER_START_MODE1 35   /**< start an edit with flags & 7 == 1; hl_memory_play() */
#define HL_VTRMASTER_START_MODE2 36   /**< start an edit with flags & 7 == 2 */
#define HL_VTRMASTER_INPOINT 37       /**< cue to the in point (a timecode) */
#define HL_VTRMASTER_PREROLLFRAMES 39 /**< frame count of the cue */
#define HL_VTRMASTER_START_INPUT 44   /**< start an input edit; hl_memory_record() */
#define HL_VTRMASTER_START_OTHER 45   /**< start an edit with any other flags & 7 */
#define HL_VTRMASTER_EDITFRAMES 46    /**< frame count of the edit */
#define HL_VTRMODE_CUED 14            /**< the VTR is cued and waits to start */
/** @} */

/** @name Video mode word: fields
 * The video mode word selects the raster of a channel (bits 0 to 12) and the storage of its
 * frames in board memory. hl_support_string2videomode() reads its text form,
 * hl_support_videomode2string() names its raster. */
/** @{ */
#define HL_MODE_RASTERMASK 0x00000FFF          /**< raster number */
#define HL_MODE_RATEVARIANT 0x00001000         /**< the raster's rate divided by 1.001 */
#define HL_MODE_RASTERNAMEMASK 0x00009FFF      /**< the bits that select a raster name */
#define HL_MODE_PACKED 0x00004000              /**< packed storage */
#define HL_MODE_COLORMASK 0x001F0000           /**< colour mode field (HL_MODE_COLOR_) */
#define HL_MODE_AUDIOMASK 0x00E00000           /**< audio channel field (HL_MODE_AUDIO_) */
#define HL_MODE_NBITMASK 0x3B000000            /**< bit depth and packing field (HL_MODE_NBIT_) */
#define HL_MODE_AUDIO16BIT 0x04000000          /**< 16 bits per audio sample; clear: 32 */
#define HL_MODE_STORAGE_FRAME 0x40000000       /**< frame storage; clear: field storage */
#define HL_MODE_STORAGE_BOTTOM2TOP 0x80000000u /**< bottom-to-top storage */
/** @} */

/** @name Video mode word: colour modes
 * Values of the colour mode field (#HL_MODE_COLORMASK); hl_support_colormode2string_mode()
 * names them. */
/** @{ */
#define HL_MODE_COLOR_YUV422 0x000000 /**< a value of the colour mode field */
#define HL_MODE_COLOR_RGBA 0x010000
#define HL_MODE_COLOR_LUMA 0x020000
#define HL_MODE_COLOR_CHROMA 0x030000
#define HL_MODE_COLOR_BGR 0x040000
#define HL_MODE_COLOR_YUV422A 0x050000
#define HL_MODE_COLOR_YUV444 0x060000
#define HL_MODE_COLOR_YUV444A 0x070000
#define HL_MODE_COLOR_YUV2QT 0x0A0000
#define HL_MODE_COLOR_RGB 0x0B0000
#define HL_MODE_COLOR_BGRA 0x0C0000
#define HL_MODE_COLOR_YUV422_YUYV 0x0D0000
#define HL_MODE_COLOR_ARGB 0x0E0000
#define HL_MODE_COLOR_ABGR 0x0F0000
#define HL_MODE_COLOR_ALPHA 0x100000
#define HL_MODE_COLOR_ALPHA_422A 0x110000
#define HL_MODE_COLOR_ALPHA_444A 0x120000
#define HL_MODE_COLOR_ALPHA_A444 0x130000
#define HL_MODE_COLOR_BAYER_BGGR 0x140000
#define HL_MODE_COLOR_XYZ 0x150000
#define HL_MODE_COLOR_YCC 0x160000
#define HL_MODE_COLOR_YCC422 0x170000
#define HL_MODE_COLOR_YUV444_VYU 0x180000
#define HL_MODE_COLOR_BAYER_GBRG 0x1B0000
#define HL_MODE_COLOR_BAYER_GRBG 0x1C0000
#define HL_MODE_COLOR_BAYER_RGGB 0x1D0000
/** @} */

/** @name Video mode word: audio channels
 * Values of the audio channel field (#HL_MODE_AUDIOMASK). hl_videomode() turns the field into
 * a channel count for the driver. */
/** @{ */
#define HL_MODE_AUDIO_NOAUDIO 0x000000 /**< no audio */
#define HL_MODE_AUDIO_6CH 0x200000     /**< six channels */
#define HL_MODE_AUDIO_1CH 0x400000     /**< one channel */
#define HL_MODE_AUDIO_8CH 0x600000     /**< eight channels */
#define HL_MODE_AUDIO_2CH 0x800000     /**< two channels */
#define HL_MODE_AUDIO_4CH 0xC00000     /**< four channels */
/** @} */

/** @name Video mode word: bit depths
 * Values of the bit depth and packing field (#HL_MODE_NBITMASK); hl_support_bit2string_mode()
 * names them. */
/** @{ */
#define HL_MODE_NBIT_8B 0x00000000 /**< a value of the bit depth and packing field */
#define HL_MODE_NBIT_10BQUELT 0x01000000
#define HL_MODE_NBIT_10B 0x02000000
#define HL_MODE_NBIT_10BDPX 0x03000000
#define HL_MODE_NBIT_12B 0x08000000
#define HL_MODE_NBIT_16BLE 0x09000000
#define HL_MODE_NBIT_16BBE 0x0A000000
#define HL_MODE_NBIT_10BLALE 0x0B000000
#define HL_MODE_NBIT_10BRABE 0x20000000
#define HL_MODE_NBIT_12BDPX 0x21000000
#define HL_MODE_NBIT_10BRALEV2 0x23000000
#define HL_MODE_NBIT_10BLABEV2 0x28000000
#define HL_MODE_NBIT_10BLALEV2 0x29000000
#define HL_MODE_NBIT_10BRABEV2 0x2A000000
#define HL_MODE_NBIT_12BDPXLE 0x2B000000
/** @} */

/** @name I/O mode word: fields
 * The I/O mode word describes the format on a board's video connectors (option
 * #HL_OPTION_IOMODE): a format, its range and matrix, a clip flag, and optionally a second
 * format. hl_support_iomode2string() and hl_support_string2iomode() convert it. */
/** @{ */
#define HL_IOMODE_FORMATMASK 0x000000FF  /**< format (HL_IOMODE_ formats) */
#define HL_IOMODE_FORMAT2MASK 0x00007F00 /**< second format, when #HL_IOMODE_FORMAT2 is set */
#define HL_IOMODE_FORMAT2 0x00008000     /**< a second format is present */
#define HL_IOMODE_RANGEMASK 0x00030000   /**< range field */
#define HL_IOMODE_RANGE_HEAD 0x00010000  /**< head range, text "/HEAD" */
#define HL_IOMODE_RANGE_FULL 0x00020000  /**< full range, text "/FULL" */
#define HL_IOMODE_MATRIXMASK 0x000C0000  /**< matrix field */
#define HL_IOMODE_MATRIX_601 0x00040000  /**< matrix 601, text "/601" */
#define HL_IOMODE_MATRIX_274 0x00080000  /**< matrix 274, text "/274" */
#define HL_IOMODE_RANGE2MASK 0x00300000  /**< range of the second format */
#define HL_IOMODE_MATRIX2MASK 0x00C00000 /**< matrix of the second format */
#define HL_IOMODE_CLIP 0x01000000        /**< clip flag, text "/CLIP" */
/** @} */

/** @name I/O mode word: formats
 * Values of the format field (#HL_IOMODE_FORMATMASK); hl_support_iomode2string_mode() names
 * them. */
/** @{ */
#define HL_IOMODE_YUV422 0 /**< a value of the I/O format field */
#define HL_IOMODE_RGB 1
#define HL_IOMODE_YUV444 2
#define HL_IOMODE_YUV422A 3
#define HL_IOMODE_RGBA 4
#define HL_IOMODE_YUV444A 5
#define HL_IOMODE_RGBA_SHIFT2 6
#define HL_IOMODE_YUV422_12 7
#define HL_IOMODE_YUV444_12 8
#define HL_IOMODE_RGB_12 9
#define HL_IOMODE_YUV422STEREO 10
#define HL_IOMODE_XYZ 11
#define HL_IOMODE_RGB_8 12
#define HL_IOMODE_XYZ_12 13
#define HL_IOMODE_YCC422 14
#define HL_IOMODE_YCC 15
#define HL_IOMODE_YCC_12 16
#define HL_IOMODE_RGBA_8 17
#define HL_IOMODE_YUV422A_12 18
/** @} */

/** @name Sync mode word
 * The sync source of a board (hl_sync()); hl_support_syncmode2string() and
 * hl_support_string2syncmode() convert it. */
/** @{ */
#define HL_SYNC_MASK 0x0000FFFF           /**< the sync mode */
#define HL_SYNC_INTERNAL 0                /**< internal */
#define HL_SYNC_EXTERNAL 1                /**< external */
#define HL_SYNC_ANALOG 2                  /**< analog genlock */
#define HL_SYNC_DIGITAL 3                 /**< digital genlock */
#define HL_SYNC_SLAVE 4                   /**< slave */
#define HL_SYNC_AUTO 5                    /**< automatic */
#define HL_SYNC_BILEVEL 7                 /**< bi-level sync */
#define HL_SYNC_TRILEVEL 8                /**< tri-level sync */
#define HL_SYNC_HVTTL 9                   /**< H/V TTL sync; its edges in #HL_SYNC_HVTTL_EDGEMASK */
#define HL_SYNC_LTC 10                    /**< LTC */
#define HL_SYNC_HVTTL_EDGEMASK 0x000F0000 /**< horizontal and vertical edges of #HL_SYNC_HVTTL */
#define HL_SYNC_HVTTL_HFVF 0x00000000     /**< horizontal falling, vertical falling */
#define HL_SYNC_HVTTL_HRVF 0x00010000     /**< horizontal rising, vertical falling */
#define HL_SYNC_HVTTL_HFVR 0x00020000     /**< horizontal falling, vertical rising */
#define HL_SYNC_HVTTL_HRVR 0x00030000     /**< horizontal rising, vertical rising */
#define HL_SYNC_SDTV 0x00100000           /**< SD-TV sync */
/** @} */

/** @name Sync output word
 * The signal of a board's sync output, where it is driven and its level (hl_sync_output());
 * hl_support_syncout2string() and hl_support_string2syncout() convert it. */
/** @{ */
#define HL_SYNCOUT_SIGNALMASK 0x000000FF /**< the signal */
#define HL_SYNCOUT_OFF 0                 /**< off */
#define HL_SYNCOUT_BILEVEL 1             /**< bi-level */
#define HL_SYNCOUT_TRILEVEL 2            /**< tri-level */
#define HL_SYNCOUT_HVTTL_HFVF 3          /**< H/V TTL, horizontal and vertical falling */
#define HL_SYNCOUT_USERDEF 4             /**< user defined */
#define HL_SYNCOUT_DEFAULT 6             /**< the board's default */
#define HL_SYNCOUT_HVTTL_HRVF 7          /**< H/V TTL, horizontal rising, vertical falling */
#define HL_SYNCOUT_HVTTL_HFVR 8          /**< H/V TTL, horizontal falling, vertical rising */
#define HL_SYNCOUT_HVTTL_HRVR 9          /**< H/V TTL, horizontal and vertical rising */
#define HL_SYNCOUT_AUTOMATIC 10          /**< automatic */
#define HL_SYNCOUT_WHEREMASK 0x0000F000  /**< where the signal is driven */
#define HL_SYNCOUT_MAIN 0x00001000       /**< on the main output, text " main" */
#define HL_SYNCOUT_MODULE 0x00002000     /**< on the module, text " module" */
#define HL_SYNCOUT_GREEN 0x00004000      /**< sync on green, text " green" */
#define HL_SYNCOUT_LEVELMASK 0x00FF0000  /**< level in tenths of a volt; 0: no level */
#define HL_SYNCOUT_LEVELSHIFT 16         /**< shift of the level field */
/** @} */

/** @name Edit preset bits
 * The bits of an edit preset (hl_preset()), with their letters in the text form of
 * hl_support_preset2string(). */
/** @{ */
#define HL_PRESET_VIDEO 0x001     /**< video, "V" */
#define HL_PRESET_AUDIO12 0x002   /**< audio channels 1 and 2, "12" */
#define HL_PRESET_AUDIO34 0x004   /**< audio channels 3 and 4, "34" */
#define HL_PRESET_KEY 0x008       /**< key, "K" */
#define HL_PRESET_TIMECODE 0x010  /**< timecode, "T" */
#define HL_PRESET_S 0x020         /**< read from the letter S; written as nothing */
#define HL_PRESET_AUDIO56 0x040   /**< audio channels 5 and 6, "56" */
#define HL_PRESET_AUDIO78 0x080   /**< audio channels 7 and 8, "78" */
#define HL_PRESET_AUDIO910 0x100  /**< audio channels 9 and 10, "9a" */
#define HL_PRESET_AUDIO1112 0x200 /**< audio channels 11 and 12, "bc" */
#define HL_PRESET_AUDIO1314 0x400 /**< audio channels 13 and 14, "de" */
#define HL_PRESET_AUDIO1516 0x800 /**< audio channels 15 and 16, "fg" */
/** @} */

/** @name I/O speeds
 * Values of option #HL_OPTION_IOSPEED; hl_support_iospeed2string() names them. */
/** @{ */
#define HL_IOSPEED_1GB5 1 /**< 1.5 Gbit/s */
#define HL_IOSPEED_3GBA 2 /**< 3 Gbit/s, level A */
#define HL_IOSPEED_3GBB 3 /**< 3 Gbit/s, level B */
#define HL_IOSPEED_SDTV 4 /**< SD-TV */
/** @} */

#endif
