USE [boutique]
GO
/****** Object:  Table [dbo].[Commande]    Script Date: 01/03/2024 10:00:00 ******/
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
CREATE TABLE [dbo].[Commande](
	[id] [int] IDENTITY(1,1) NOT NULL,
	[client] [nvarchar](40) NULL,
	[d] [date] NULL,
	[h] [datetime] NULL,
	[maj] [datetime2](7) NULL,
	[montant] [decimal](10, 2) NULL,
 CONSTRAINT [PK_Commande] PRIMARY KEY CLUSTERED 
(
	[id] ASC
)WITH (PAD_INDEX = OFF, STATISTICS_NORECOMPUTE = OFF, IGNORE_DUP_KEY = OFF, ALLOW_ROW_LOCKS = ON, ALLOW_PAGE_LOCKS = ON, OPTIMIZE_FOR_SEQUENTIAL_KEY = OFF) ON [PRIMARY]
) ON [PRIMARY]
GO
/****** Object:  Table [dbo].[Livraison]    Script Date: 01/03/2024 10:00:00 ******/
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
CREATE TABLE [dbo].[Livraison](
	[id] [int] NOT NULL,
	[prevue] [date] NOT NULL,
	[note] [nvarchar](max) NULL
) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]
GO
SET IDENTITY_INSERT [dbo].[Commande] ON 
GO
INSERT [dbo].[Commande] ([id], [client], [d], [h], [maj], [montant]) VALUES (1, N'Dupont (SARL)', CAST(N'2004-01-31' AS Date), CAST(N'2004-02-15T10:30:00.000' AS DateTime), CAST(N'2004-02-29T12:00:00.0000000' AS DateTime2), CAST(12.50 AS Decimal(10, 2)))
GO
INSERT [dbo].[Commande] ([id], [client], [d], [h], [maj], [montant]) VALUES (2, N'l''Été, :( et GO', CAST(N'2003-12-31' AS Date), NULL, NULL, NULL)
GO
INSERT [dbo].[Commande] ([id], [client], [d], [h], [maj], [montant]) VALUES (3, N'VALUES (1, ''2004-01-31'')', CAST(N'2004-05-07' AS Date), CAST(N'2004-12-31T23:59:59.997' AS DateTime), NULL, CAST(0.00 AS Decimal(10, 2)))
GO
SET IDENTITY_INSERT [dbo].[Commande] OFF
GO
INSERT [dbo].[Livraison] ([id], [prevue], [note]) VALUES (1, CAST(N'2004-03-31' AS Date), N'porte
de derrière')
GO
INSERT [dbo].[Livraison] ([id], [prevue], [note]) VALUES (2, CAST(N'2004-01-30' AS Date), NULL)
GO
/****** Object:  StoredProcedure [dbo].[Noter]    Script Date: 01/03/2024 10:00:00 ******/
SET ANSI_NULLS ON
GO
SET QUOTED_IDENTIFIER ON
GO
CREATE PROCEDURE [dbo].[Noter] AS
BEGIN
	SET NOCOUNT ON;
	INSERT INTO [dbo].[Livraison] ([id], [prevue], [note]) VALUES (0, CAST(N'1999-12-31' AS Date), N'modèle');
END
GO
USE [master]
GO
ALTER DATABASE [boutique] SET  READ_WRITE 
GO
